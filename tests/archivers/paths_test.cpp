// pkzip2's stored names for every way of naming files: -r, -p, -P, directories, patterns, case,
// list files.
#include "fixtures.h"

#include <gtest/gtest.h>

namespace archtest {
namespace {

// Sorted, so that the comparison ignores the order in which members were stored.
std::vector<std::string> Stored(const std::string& zip) {
  std::vector<std::string> paths;
  for (const std::string& line : MemberLines(Pkzip({"-vo", zip}).out)) paths.push_back(PathColumn(line));
  std::sort(paths.begin(), paths.end());
  return paths;
}

struct PathCase {
  std::vector<std::string> args;  // switches and names, the archive goes in between
  std::vector<std::string> stored;
};

TEST(StoredPaths, EveryWayOfNamingFiles) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  // Without -r only files directly matched are taken. -p keeps the path below the current
  // directory, and -P keeps the path as given. A backslash works as a separator, and names match
  // without regard to case.
  const PathCase cases[] = {
      {{"-a", "|", "docs/*.txt"}, {"guide.txt"}},
      {{"-a", "-r", "|", "docs/*.txt"}, {"deep.txt", "guide.txt"}},
      {{"-a", "-r", "-p", "|", "docs/*.txt"}, {"guide.txt", "sub/deep.txt"}},
      {{"-a", "-r", "-P", "|", "docs/*.txt"}, {"docs/guide.txt", "docs/sub/deep.txt"}},
      {{"-a", "-r", "-p", "-P", "|", "docs\\*.txt"}, {"docs/guide.txt", "docs/sub/deep.txt"}},
      {{"-a", "|", "docs"}, {"guide.txt"}},
      {{"-a", "-r", "-p", "|", "docs"}, {"docs/", "docs/guide.txt", "docs/sub/", "docs/sub/deep.txt"}},
      {{"-a", "-r", "-p", "|", "."}, {"README.TXT", "data/", "data/blob.bin", "data/empty.dat", "docs/",
                                     "docs/guide.txt", "docs/sub/", "docs/sub/deep.txt", "emptydir/"}},
      {{"-a", "-P", "|", "../tree/docs/guide.txt"}, {"tree/docs/guide.txt"}},
      {{"-a", "|", "readme.txt"}, {"README.TXT"}},
      {{"-a", "|", "*.TXT", "DATA/*.BIN"}, {"README.TXT", "blob.bin"}},
      {{"-a", "|", "*.*"}, {"README.TXT"}},
  };
  int n = 0;
  for (const PathCase& c : cases) {
    const std::string zip = dir / ("p" + std::to_string(n++) + ".zip");
    std::vector<std::string> args;
    // "|" marks where the archive path goes among the switches and names.
    for (const std::string& a : c.args) args.push_back(a == "|" ? zip : a);
    RunOptions options;
    options.cwd = dir / "tree";
    const RunResult r = Pkzip(args, options);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Stored(zip), c.stored) << c.args.back();
  }
}

TEST(StoredPaths, AbsolutePathsLoseTheirRoot) {
  TempDir dir;
  WriteFile(dir / "abs.txt", "a");
  ASSERT_EQ(Pkzip({"-a", "-P", dir / "a.zip", dir / "abs.txt"}).code, 0);
  // The leading '/' is dropped and the rest of the path is kept.
  EXPECT_EQ(Stored(dir / "a.zip"), (std::vector<std::string>{(dir / "abs.txt").substr(1)}));
}

TEST(StoredPaths, ListFileLinesAreLiteralFilePaths) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  WriteFile(dir / "tree/*.txt", "a file with a star in its name");
  // CRLF endings and blank lines are both accepted. The star in a line names a real file and is
  // not a pattern.
  WriteFile(dir / "list", (dir / "tree/*.txt") + "\r\n" + (dir / "tree/docs") + "\n\n" + (dir / "tree/README.TXT") + "\n");
  const RunResult r = Pkzip({"-a", "-r", "-p", dir / "l.zip", "@" + dir / "list"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Stored(dir / "l.zip"), (std::vector<std::string>{"*.txt", "README.TXT", "docs/", "docs/guide.txt", "docs/sub/",
                                                            "docs/sub/deep.txt"}));
  WriteFile(dir / "wild", (dir / "tree/docs/*.txt") + "\n");
  // A wildcard in a list file is not expanded, so nothing matches and the code is 12.
  EXPECT_EQ(Pkzip({"-a", dir / "w.zip", "@" + dir / "wild"}).code, 12);  // no file of that name
  // A list file that does not exist gives code 1.
  EXPECT_EQ(Pkzip({"-a", dir / "w.zip", "@" + dir / "absent-list"}).code, 1);
}

}  // namespace
}  // namespace archtest
