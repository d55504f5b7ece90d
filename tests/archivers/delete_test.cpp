// pkzip2 -d: patterns, literal list-file lines, nothing matched, the last member.
#include "fixtures.h"

#include <gtest/gtest.h>

namespace archtest {
namespace {

// Paths of the members in listing order, read from the path column of pkzip2 -vo.
std::vector<std::string> Listed(const std::string& zip) {
  std::vector<std::string> paths;
  for (const std::string& line : MemberLines(Pkzip({"-vo", zip}).out)) paths.push_back(PathColumn(line));
  return paths;
}

// Seven members: a directory entry, names that look like a pattern or a list-file reference, and
// a.txt and A.TXT, which differ only in case; each holds its own name 50 times.
std::string NamesZip(const TempDir& dir) {
  const std::string zip = dir / "names.zip";
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w', zipfile.ZIP_DEFLATED) as z:
    for name in ['Text/', 'Text/notes.txt', '*.txt', '@x', 'a.txt', 'A.TXT', 'keep.bin']:
        z.writestr(name, name.encode() * 50)
)");
  return zip;
}

TEST(Delete, PatternsFromTheCommandLine) {
  TempDir dir;
  const std::string zip = NamesZip(dir);
  const RunResult r = Pkzip({"-d", zip, "TEXT/*", "?.txt"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Listed(zip), (std::vector<std::string>{"@x", "keep.bin"}));  // "?" matches the "*" too
  EXPECT_EQ(UnzipTest(zip).code, 0);
  EXPECT_EQ(PythonTestZip(zip).code, 0);
}

TEST(Delete, ListFileLinesAreLiteralMemberPathsExactCaseFirst) {
  // Lines ending in \n or \r\n are read the same; "text/notes.txt" has no exact match but only one
  // case-blind one, so that member goes.
  struct Case {
    std::string list;
    std::vector<std::string> left;
    int code;
  } cases[] = {
      {"*.txt\n@x\r\n", {"Text/", "Text/notes.txt", "a.txt", "A.TXT", "keep.bin"}, 0},
      {"a.txt\n", {"Text/", "Text/notes.txt", "*.txt", "@x", "A.TXT", "keep.bin"}, 0},
      // Another case of two members: ambiguous, so neither goes.
      {"a.Txt\n", {"Text/", "Text/notes.txt", "*.txt", "@x", "a.txt", "A.TXT", "keep.bin"}, 12},
      {"text/notes.txt\n", {"Text/", "*.txt", "@x", "a.txt", "A.TXT", "keep.bin"}, 0},
  };
  // Each case starts from a fresh copy of the archive.
  for (const Case& c : cases) {
    TempDir dir;
    const std::string zip = NamesZip(dir);
    WriteFile(dir / "list", c.list);
    const RunResult r = Pkzip({"-d", zip, "@" + dir / "list"});
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(Listed(zip), c.left) << c.list;
  }
}

TEST(Delete, NothingMatchedLeavesTheArchiveUntouched) {
  TempDir dir;
  const std::string zip = NamesZip(dir);
  const std::string before = ReadFile(zip);
  EXPECT_EQ(Pkzip({"-d", zip, "*.xyz"}).code, 12);
  WriteFile(dir / "list", "keep\n");
  EXPECT_EQ(Pkzip({"-d", zip, "@" + dir / "list"}).code, 12);  // literal: not the pattern keep*
  EXPECT_EQ(ReadFile(zip), before);
  EXPECT_EQ(Pkzip({"-d", dir / "absent.zip", "x"}).code, 13);
}

TEST(Delete, DeletingEveryMemberRemovesTheArchive) {
  TempDir dir;
  const std::string zip = NamesZip(dir);
  // Deleting "*" removes every member, and then the archive file itself.
  const RunResult r = Pkzip({"-d", zip, "*"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(Exists(zip));
}

TEST(Delete, AFullDiskGives14AndLeavesTheArchiveWhole) {
  TempDir dir;
  const std::string zip = dir / "full.zip";
  // Without a compression type both members are stored, so the archive is over 80000 bytes, and a
  // rewrite keeping b.bin alone still needs about 40000, above the limit.
  PythonZip(zip, R"(
import os
with zipfile.ZipFile(ZIP, 'w') as z:
    for name in ['a.bin', 'b.bin']:
        z.writestr(name, os.urandom(40000))
)");
  const std::string before = ReadFile(zip);
  RunOptions limited;
  limited.fileSizeLimit = 20000;  // the rewritten archive cannot grow past this, as on a full disk
  const RunResult r = Pkzip({"-d", zip, "a.bin"}, limited);
  EXPECT_EQ(r.code, 14) << r.err;
  EXPECT_EQ(ReadFile(zip), before);
  EXPECT_EQ(Tree(dir.path()), (std::vector<std::string>{"full.zip"}));  // no temporary file left
}

}  // namespace
}  // namespace archtest
