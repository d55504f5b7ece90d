// pkunzip2 to disk: the same bytes as unzip, -d, -n, -o, output directories, names, damage.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace archtest {
namespace {

// The entry lists must match first, and ASSERT stops the test if they do not; then the bytes of
// each file are compared, skipping directories, whose entries end in '/'.
void ExpectSameTrees(const std::string& ours, const std::string& reference) {
  const std::vector<std::string> entries = Tree(reference);
  ASSERT_EQ(Tree(ours), entries);
  for (const std::string& entry : entries) {
    if (entry.back() == '/') continue;
    EXPECT_EQ(ReadFile(ours + "/" + entry), ReadFile(reference + "/" + entry)) << entry;
  }
}

TEST(Extract, SameFilesAsUnzipForAnInfoZipArchive) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  const std::string zip = InfoZip(dir / "tree", "../info.zip", {"."});
  ASSERT_EQ(RunProgram({"unzip", "-q", zip, "-d", dir / "reference"}).code, 0);
  // A trailing '/' makes the last argument the output directory; -d keeps the members'
  // directories.
  const RunResult r = Pkunzip({"-d", zip, dir / "ours/"});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  ExpectSameTrees(dir / "ours", dir / "reference");
}

TEST(Extract, SameBytesAsUnzipForAPythonArchiveAndTheCp437NameInUtf8) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  ASSERT_EQ(RunProgram({"unzip", "-q", zip, "-d", dir / "reference"}).code, 0);
  ASSERT_EQ(Pkunzip({"-d", zip, dir / "ours/"}).code, 0);
  for (const char* name : {"Text/notes.txt", "zeta.bin", "alpha.DAT"})
    EXPECT_EQ(ReadFile(dir / "ours/" + name), ReadFile(dir / "reference/" + name)) << name;
  // The member's name is stored in code page 437 and must come out as these UTF-8 bytes.
  EXPECT_EQ(ReadFile(dir / "ours/caf\xc3\xa9.txt"), "caf\xc3\xa9\n");
}

TEST(Extract, MemberTimesAreRestored) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  ASSERT_EQ(Pkunzip({"-d", zip, dir / "out/"}).code, 0);
  struct tm expected {};
  // tm_mon counts from 0, so 11 is December; tm_isdst of -1 lets mktime decide whether daylight
  // saving applies at that local time.
  expected.tm_year = 2019 - 1900, expected.tm_mon = 11, expected.tm_mday = 31;
  expected.tm_hour = 23, expected.tm_min = 58, expected.tm_sec = 58, expected.tm_isdst = -1;
  EXPECT_EQ(Mtime(dir / "out/zeta.bin"), mktime(&expected));
  struct tm dirTime {};
  dirTime.tm_year = 2021 - 1900, dirTime.tm_mon = 2, dirTime.tm_mday = 4;
  dirTime.tm_hour = 5, dirTime.tm_min = 6, dirTime.tm_sec = 8, dirTime.tm_isdst = -1;
  // Writing notes.txt into Text changes that directory's time, so this holds only if the
  // directory's time is set after its members are written.
  EXPECT_EQ(Mtime(dir / "out/Text"), mktime(&dirTime));
}

TEST(Extract, WithoutDashDOnlyFileNames) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  const std::string zip = InfoZip(dir / "tree", "../info.zip", {"."});
  // Without -d every member lands in the output directory by file name alone, and directory
  // entries create nothing.
  ASSERT_EQ(Pkunzip({zip, dir / "flat/"}).code, 0);
  EXPECT_EQ(Tree(dir / "flat"), (std::vector<std::string>{"README.TXT", "blob.bin", "deep.txt", "empty.dat", "guide.txt"}));
}

TEST(Extract, ExistingFilesKeptOverwrittenOrReplacedWhenNewer) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());  // zeta.bin is from 2019, alpha.DAT from 2022
  WriteFile(dir / "out/zeta.bin", "mine");
  WriteFile(dir / "out/alpha.DAT", "mine too");
  SetMtime(dir / "out/zeta.bin", 1609459200);   // 2021: newer than the member
  SetMtime(dir / "out/alpha.DAT", 1609459200);  // 2021: older than the member

  // With neither -n nor -o an existing file is not replaced: zeta.bin is kept and reported, and
  // the run ends with warning code 1.
  RunResult r = Pkunzip({zip, dir / "out/", "zeta.bin", "alpha.DAT"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("zeta.bin"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "out/zeta.bin"), "mine");

  // -n replaces only files older than their member: alpha.DAT (file 2021, member 2022) is replaced
  // by the empty member, while zeta.bin (member 2019) stays; adding -o does not change that.
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-n"}, {"-n", "-o"}}) {
    std::vector<std::string> args = options;
    args.insert(args.end(), {zip, dir / "out/", "zeta.bin", "alpha.DAT"});
    r = Pkunzip(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "out/zeta.bin"), "mine");
    EXPECT_EQ(ReadFile(dir / "out/alpha.DAT"), "");
    // alpha.DAT is restored so the next round starts from the same state.
    WriteFile(dir / "out/alpha.DAT", "mine too");
    SetMtime(dir / "out/alpha.DAT", 1609459200);
  }

  // -o overwrites regardless of time, giving zeta.bin back its 10240-byte member.
  r = Pkunzip({"-o", zip, dir / "out/", "zeta.bin"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out/zeta.bin").size(), 10240u);
}

TEST(Extract, NewerComparesAtTwoSecondResolution) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  ASSERT_EQ(Pkunzip({zip, dir / "out/", "zeta.bin"}).code, 0);
  WriteFile(dir / "out/zeta.bin", "edited");
  SetMtime(dir / "out/zeta.bin", Mtime(dir / "out/zeta.bin"));
  struct tm odd {};
  odd.tm_year = 2019 - 1900, odd.tm_mon = 11, odd.tm_mday = 31;
  odd.tm_hour = 23, odd.tm_min = 58, odd.tm_sec = 59, odd.tm_isdst = -1;  // one second after the member
  SetMtime(dir / "out/zeta.bin", mktime(&odd));
  EXPECT_EQ(Pkunzip({"-n", "-o", zip, dir / "out/", "zeta.bin"}).code, 0);
  EXPECT_EQ(ReadFile(dir / "out/zeta.bin"), "edited");  // same two-second slot: not newer

  // Info-ZIP stores an odd second rounded up: its member of a file at hh:mm:41 says hh:mm:42,
  // which is the same moment as that file, not a newer one.
  WriteFile(dir / "src/odd.txt", "archived");
  SetMtime(dir / "src/odd.txt", 1600000001);
  InfoZip(dir / "src", "../odd.zip", {"odd.txt"});
  WriteFile(dir / "out/odd.txt", "kept");
  SetMtime(dir / "out/odd.txt", 1600000001);
  EXPECT_EQ(Pkunzip({"-n", "-o", dir / "odd.zip", dir / "out/"}).code, 0);
  EXPECT_EQ(ReadFile(dir / "out/odd.txt"), "kept");
  // The member says 1600000002, and a file at 1599999999 lies a full slot earlier, so the member
  // is newer and replaces it.
  SetMtime(dir / "out/odd.txt", 1600000001 - 2);
  EXPECT_EQ(Pkunzip({"-n", "-o", dir / "odd.zip", dir / "out/"}).code, 0);
  EXPECT_EQ(ReadFile(dir / "out/odd.txt"), "archived");
}

TEST(Extract, OutputDirectoryArgument) {
  TempDir dir;
  const std::string zip = PythonSample(dir.path());
  ASSERT_EQ(Pkunzip({"-d", zip, dir / "new/deep/dir/"}).code, 0);  // created with its parents
  EXPECT_TRUE(Exists(dir / "new/deep/dir/Text/notes.txt"));
  RunOptions here;
  here.cwd = dir / "cwd";
  MakeDirs(here.cwd);
  ASSERT_EQ(Pkunzip({zip, "zeta.bin"}, here).code, 0);  // no trailing '/': a name, output here
  EXPECT_TRUE(Exists(here.cwd + "/zeta.bin"));
  // "./" ends in '/', so it names the current directory as output, and alpha.DAT is the member.
  ASSERT_EQ(Pkunzip({zip, "./", "alpha.DAT"}, here).code, 0);
  EXPECT_TRUE(Exists(here.cwd + "/alpha.DAT"));
}

TEST(Extract, PatternsListFilesAndCase) {
  TempDir dir;
  const std::string zip = dir / "names.zip";
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    for name in ['Docs/Read Me.TXT', 'docs/other.txt', 'src/main.c', '*.txt', '@x', 'plain.txt']:
        z.writestr(name, name.encode())
)");
  // Command-line names are patterns matched regardless of case: "*" also crosses '/', and a bare
  // name like "main.C" matches a member in any directory. List-file lines are literal paths,
  // matched without regard to case when no exact match exists.
  struct Case {
    std::vector<std::string> names;
    std::string listFile;
    std::vector<std::string> extracted;
  } cases[] = {
      {{"*.txt"}, "", {"*.txt", "Docs/", "Docs/Read Me.TXT", "docs/", "docs/other.txt", "plain.txt"}},
      {{"DOCS/*"}, "", {"Docs/", "Docs/Read Me.TXT", "docs/", "docs/other.txt"}},
      {{"main.C"}, "", {"src/", "src/main.c"}},
      {{}, "docs/read me.txt\n*.txt\r\n@x\n", {"*.txt", "@x", "Docs/", "Docs/Read Me.TXT"}},
      {{}, "docs/other.txt\n", {"docs/", "docs/other.txt"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string out = dir / ("out" + std::to_string(n++) + "/");
    std::vector<std::string> args = {"-d", zip, out};
    args.insert(args.end(), c.names.begin(), c.names.end());
    if (!c.listFile.empty()) {
      WriteFile(dir / "list", c.listFile);
      args.push_back("@" + dir / "list");
    }
    const RunResult r = Pkunzip(args);
    EXPECT_EQ(r.code, 0) << r.err;
    // Tree is given the directory without its trailing '/'.
    EXPECT_EQ(Tree(out.substr(0, out.size() - 1)), c.extracted) << args.back();
  }
  // pkunzip2 reports nothing matched with 11, for a pattern and for a literal list-file line
  // alike.
  EXPECT_EQ(Pkunzip({zip, dir / "none/", "*.xyz"}).code, 11);
  WriteFile(dir / "wild", "*.c\n");
  EXPECT_EQ(Pkunzip({zip, dir / "none/", "@" + dir / "wild"}).code, 11);  // literal: no such member
}

TEST(Extract, NothingIsWrittenOutsideTheOutputDirectory) {
  TempDir dir;
  const std::string zip = dir / "evil.zip";
  // create_system 3 with mode 0o120777 in the high bits of external_attr makes a member a Unix
  // symbolic link; the archive mixes leading "..", absolute, embedded "..", and backslash names
  // with links that point outward.
  PythonZip(zip, R"(
def link(z, name, target):
    info = zipfile.ZipInfo(name)
    info.create_system = 3
    info.external_attr = 0o120777 << 16
    z.writestr(info, target)
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('../up.txt', b'1')
    z.writestr('/abs/root.txt', b'2')
    z.writestr('a/../../climb.txt', b'3')
    z.writestr('..\\back.txt', b'4')
    link(z, 'escape', '..')
    z.writestr('escape/through-link.txt', b'5')
    link(z, 'victim', '../target.txt')
)");
  WriteFile(dir / "target.txt", "untouched");
  MakeDirs(dir / "box/out");
  // A link already in the output directory, pointing at a file outside it.
  symlink((dir / "target.txt").c_str(), (dir / "box/out/existing").c_str());
  const RunResult r = Pkunzip({"-d", "-o", zip, dir / "box/out/"});
  EXPECT_EQ(r.code, 1) << r.out << r.err;  // the member under the link is refused
  // The ".." parts and leading '/' are dropped, so each file lands inside out/; "escape" and
  // "victim" appear without '/', as links, and the file meant to go through escape is the refused
  // one.
  EXPECT_EQ(Tree(dir / "box"), (std::vector<std::string>{"out/", "out/a/", "out/a/climb.txt", "out/abs/",
                                                          "out/abs/root.txt", "out/back.txt", "out/escape",
                                                          "out/existing", "out/up.txt", "out/victim"}));
  EXPECT_EQ(ReadFile(dir / "target.txt"), "untouched");
  EXPECT_FALSE(Exists(dir / "through-link.txt"));
  EXPECT_FALSE(Exists(dir / "up.txt"));

  // A member over an existing link replaces the link; the file it pointed to stays as it was.
  PythonZip(dir / "over.zip", "with zipfile.ZipFile(ZIP, 'w') as z:\n    z.writestr('existing', b'new')\n");
  EXPECT_EQ(Pkunzip({"-o", dir / "over.zip", dir / "box/out/"}).code, 0);
  EXPECT_EQ(ReadFile(dir / "box/out/existing"), "new");
  EXPECT_EQ(ReadFile(dir / "target.txt"), "untouched");
}

TEST(Extract, ACrcErrorRemovesTheBadFileAndGivesAWarning) {
  TempDir dir;
  const std::string zip = dir / "crc.zip";
  // Both members are stored, so changing six bytes of bad.txt's text in the archive alters its
  // data but not its recorded CRC.
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w') as z:
    z.writestr('good.txt', b'fine')
    z.writestr('bad.txt', b'ABCDEFGHIJKLMNOPQRSTUVWXYZ')
data = open(ZIP, 'rb').read().replace(b'KLMNOP', b'klmnop')
open(ZIP, 'wb').write(data)
)");
  const RunResult r = Pkunzip({zip, dir / "out/"});
  // The failed member is removed, the rest is still extracted, and the run ends with warning 1.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("bad.txt"), std::string::npos);
  EXPECT_FALSE(Exists(dir / "out/bad.txt"));
  EXPECT_EQ(ReadFile(dir / "out/good.txt"), "fine");
}

TEST(Extract, AFullDiskStopsWith50AndLeavesNoPartialFile) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  const std::string zip = InfoZip(dir / "tree", "../info.zip", {"docs/guide.txt", "README.TXT"});
  RunOptions limited;
  limited.fileSizeLimit = 30000;  // the guide is larger: its write fails as on a full disk
  const RunResult r = Pkunzip({"-d", zip, dir / "out/"}, limited);
  EXPECT_EQ(r.code, 50) << r.err;
  // Only docs/ was made before the guide's write failed; extraction stops there, README.TXT is not
  // written, and no part of the guide is left.
  EXPECT_EQ(Tree(dir / "out"), (std::vector<std::string>{"docs/"}));
}

TEST(Extract, AFileThatCannotBeCreatedIsAWarningAndTheRestGoesOn) {
  TempDir dir;
  const std::string zip = dir / "long.zip";
  // A 300-character name is longer than common file systems allow for one path component, so
  // creating it fails.
  PythonZip(zip, "with zipfile.ZipFile(ZIP, 'w') as z:\n    z.writestr('x' * 300, b'1')\n    z.writestr('ok.txt', b'2')\n");
  const RunResult r = Pkunzip({zip, dir / "out/"});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(ReadFile(dir / "out/ok.txt"), "2");
}

TEST(Extract, EncryptedMembersAreReportedAndSkipped) {
  TempDir dir;
  WriteFile(dir / "secret.txt", "secret");
  WriteFile(dir / "open.txt", "open");
  ASSERT_EQ(RunProgram({"zip", "-q", "-P", "pw", "enc.zip", "secret.txt"}, RunOptions{dir.path()}).code, 0);
  ASSERT_EQ(RunProgram({"zip", "-q", "enc.zip", "open.txt"}, RunOptions{dir.path()}).code, 0);
  const RunResult listing = Pkzip({"-vo", dir / "enc.zip"});
  // A fourth attribute character of 'e' marks the encrypted member.
  EXPECT_EQ(MemberLines(listing.out).at(0).substr(56, 4), "-w-e");
  const RunResult r = Pkunzip({dir / "enc.zip", dir / "out/"});
  // secret.txt is reported and not written, open.txt is still extracted, and the code is warning
  // 1.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("secret.txt"), std::string::npos);
  EXPECT_FALSE(Exists(dir / "out/secret.txt"));
  EXPECT_EQ(ReadFile(dir / "out/open.txt"), "open");
}

}  // namespace
}  // namespace archtest
