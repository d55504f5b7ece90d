// pkzip2 adding: what it writes is read by unzip and Python; levels, freshen, update, move,
// replacing members made by other tools, and the failures that must leave the archive whole.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace archtest {
namespace {

// Builds run options that differ from the defaults only in the working directory, so archive and
// file arguments can be given relative to it.
RunOptions In(const std::string& dir) {
  RunOptions options;
  options.cwd = dir;
  return options;
}

// Lists the archive with -vo and keeps the path column of each member line in listing order; the
// tests compare whole vectors, so order counts.
std::vector<std::string> ListedPaths(const std::string& zip) {
  std::vector<std::string> paths;
  for (const std::string& line : MemberLines(Pkzip({"-vo", zip}).out)) paths.push_back(PathColumn(line));
  return paths;
}

// Returns the listing line of the member stored under exactly this path, or an empty string when
// no member has it; callers then read fixed columns from that line.
std::string MemberLine(const std::string& zip, const std::string& path) {
  for (const std::string& line : MemberLines(Pkzip({"-vo", zip}).out))
    if (PathColumn(line) == path) return line;
  return "";
}

TEST(Add, WhatPkzipWritesPassesUnzipAndPythonAndExtractsToTheSameTree) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  // -r recurses from ".", and -p keeps the directory part of each path, so the tree unzip extracts
  // can be compared entry by entry with the source tree.
  const RunResult r = Pkzip({"-a", "-ex", "-r", "-p", dir / "ours.zip", "."}, In(dir / "tree"));
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const RunResult tested = UnzipTest(dir / "ours.zip");
  EXPECT_EQ(tested.code, 0) << tested.out << tested.err;
  EXPECT_EQ(PythonTestZip(dir / "ours.zip").code, 0);
  ASSERT_EQ(RunProgram({"unzip", "-q", dir / "ours.zip", "-d", dir / "back"}).code, 0);
  EXPECT_EQ(Tree(dir / "back"), Tree(dir / "tree"));
  for (const std::string& file : kSampleFiles) {
    EXPECT_EQ(ReadFile(dir / "back/" + file), ReadFile(dir / "tree/" + file)) << file;
    // Modification times must survive the round trip as well as the bytes.
    EXPECT_EQ(Mtime(dir / "back/" + file), Mtime(dir / "tree/" + file)) << file;
  }
}

TEST(Add, CompressionLevelsAndStoringWhatDeflateWouldEnlarge) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  struct Case {
    std::vector<std::string> level;
    std::string method;
  } cases[] = {{{"-ex"}, "DeflatX"}, {{}, "DeflatN"}, {{"-es"}, "DeflatS"}};
  std::vector<unsigned long long> sizes;
  for (const Case& c : cases) {
    const std::string zip = dir / ("level" + c.method + ".zip");
    std::vector<std::string> args = {"-a"};
    args.insert(args.end(), c.level.begin(), c.level.end());
    // Without -p only the file name is stored, so "docs/guide.txt" is looked up below as
    // "guide.txt".
    args.insert(args.end(), {zip, "docs/guide.txt", "data/blob.bin", "data/empty.dat"});
    ASSERT_EQ(Pkzip(args, In(dir / "tree")).code, 0);
    const std::string text = MemberLine(zip, "guide.txt");
    // The seven characters from column 9 hold the method name; the six from column 17 are parsed
    // as the number the compression levels are expected to shrink.
    EXPECT_EQ(text.substr(9, 7), c.method);
    sizes.push_back(std::stoull(text.substr(17, 6)));
    EXPECT_EQ(MemberLine(zip, "blob.bin").substr(9, 7), "Stored ");  // random bytes do not shrink
    EXPECT_EQ(MemberLine(zip, "empty.dat").substr(9, 7), "Stored ");
    EXPECT_EQ(UnzipTest(zip).code, 0);
  }
  // -ex may match the default level's size but not exceed it, while -es must be strictly larger
  // than the default.
  EXPECT_LE(sizes[0], sizes[1]);
  EXPECT_LT(sizes[1], sizes[2]);
}

// Files too large to keep in memory: compressed data past 32 MB goes to a spill file, and a large
// file that does not compress is read again while the archive is written.
TEST(Add, LargeFilesThroughTheSpillFileAndStoredFromDisk) {
  TempDir dir;
  // Seed 7 gives the same data on every run. 36 MiB of random bytes become 48 MiB of base64 text,
  // which deflate can only bring to roughly three quarters (6 of each 8 bits carry data), so the
  // compressed data still passes 32 MB; the 6 MiB of raw random bytes do not shrink at all.
  const RunResult made = RunProgram({"python3", "-c", R"(
import random, base64, sys
rng = random.Random(7)
open(sys.argv[1] + '/text.b64', 'wb').write(base64.b64encode(rng.randbytes(36 << 20)))
open(sys.argv[1] + '/noise.bin', 'wb').write(rng.randbytes(6 << 20))
)", dir.path()});
  ASSERT_EQ(made.code, 0) << made.err;
  const RunResult r = Pkzip({"-a", "-es", "big.zip", "text.b64", "noise.bin"}, In(dir.path()));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(MemberLine(dir / "big.zip", "noise.bin").substr(9, 7), "Stored ");
  EXPECT_EQ(MemberLine(dir / "big.zip", "text.b64").substr(9, 7), "DeflatS");
  EXPECT_EQ(UnzipTest(dir / "big.zip").code, 0);
  // EXPECT_TRUE with == keeps a failure from printing both multi-megabyte strings, as EXPECT_EQ
  // would.
  for (const char* name : {"text.b64", "noise.bin"})
    EXPECT_TRUE(RunProgram({"unzip", "-p", dir / "big.zip", name}).out == ReadFile(dir / name)) << name;
}

TEST(Add, NonAsciiNamesGetTheUtf8Flag) {
  TempDir dir;
  WriteFile(dir / "caf\xc3\xa9.txt", "x");
  ASSERT_EQ(Pkzip({"-a", "u.zip", "caf\xc3\xa9.txt"}, In(dir.path())).code, 0);
  // Bit 0x800 of the general-purpose flags marks a UTF-8 name, so a correct archive makes the
  // script print True and 2048.
  const RunResult r = RunProgram({"python3", "-c",
                           "import zipfile,sys\ni = zipfile.ZipFile(sys.argv[1]).infolist()[0]\n"
                           "print(i.filename == 'caf\\u00e9.txt', i.flag_bits & 0x800)", dir / "u.zip"});
  EXPECT_EQ(r.out, "True 2048\n");
}

TEST(Add, FreshenAndUpdateCompareAtTwoSecondResolution) {
  TempDir dir;
  const time_t base = 1600000000;  // an even second
  for (const char* name : {"a.txt", "b.txt"}) {
    WriteFile(dir / name, std::string("old ") + name);
    SetMtime(dir / name, base);
  }
  ASSERT_EQ(Pkzip({"-a", "f.zip", "a.txt", "b.txt"}, In(dir.path())).code, 0);
  WriteFile(dir / "a.txt", "new a");
  // DOS times count in two-second steps, so base and base + 1 fall in one slot and a.txt does not
  // count as newer than its member.
  SetMtime(dir / "a.txt", base + 1);  // same two-second slot: not newer
  WriteFile(dir / "c.txt", "new c");
  // Freshen only replaces members already in the archive: c.txt has none and a.txt is not newer,
  // so nothing is done and the code is 12.
  EXPECT_EQ(Pkzip({"-f", "f.zip", "*.txt"}, In(dir.path())).code, 12);
  SetMtime(dir / "a.txt", base + 2);
  RunResult r = Pkzip({"-f", "f.zip", "*.txt"}, In(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ListedPaths(dir / "f.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(RunProgram({"unzip", "-p", dir / "f.zip", "a.txt"}).out, "new a");
  // Update also adds files the archive lacks, so c.txt joins here.
  r = Pkzip({"-u", "f.zip", "*.txt"}, In(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ListedPaths(dir / "f.zip"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  // With everything current, a second update finds nothing to do and gives 12 again.
  EXPECT_EQ(Pkzip({"-u", "f.zip", "*.txt"}, In(dir.path())).code, 12);
  // Freshening an archive that does not exist gives 13.
  EXPECT_EQ(Pkzip({"-f", "absent.zip", "*.txt"}, In(dir.path())).code, 13);
}

TEST(Add, MoveDeletesOnlyWhatWasWrittenAndOnlyAfterTheCommit) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  // -ma adds and then deletes the added files once the archive is written.
  ASSERT_EQ(Pkzip({"-ma", "-r", "-p", dir / "m.zip", "docs"}, In(dir / "tree")).code, 0);
  EXPECT_FALSE(Exists(dir / "tree/docs"));  // files gone, emptied directories too
  EXPECT_TRUE(Exists(dir / "tree/README.TXT"));
  EXPECT_EQ(UnzipTest(dir / "m.zip").code, 0);

  // The guide gets the current time, newer than its member, while old.txt has no member at all;
  // -mf therefore replaces and deletes only the guide.
  WriteFile(dir / "tree/docs/guide.txt", "edited");
  SetMtime(dir / "tree/docs/guide.txt", time(nullptr));
  WriteFile(dir / "tree/docs/old.txt", "not in the archive");
  RunResult r = Pkzip({"-mf", "-r", "-p", dir / "m.zip", "docs"}, In(dir / "tree"));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(Exists(dir / "tree/docs/guide.txt"));
  EXPECT_TRUE(Exists(dir / "tree/docs/old.txt"));  // not freshened, so not moved

  r = Pkzip({"-mu", dir / "m.zip", "docs/old.txt"}, In(dir / "tree"));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(Exists(dir / "tree/docs/old.txt"));
  // The member added by -mu is listed after the existing ones.
  EXPECT_EQ(ListedPaths(dir / "m.zip").back(), "old.txt");
}

TEST(Add, ReplacingMembersOfOtherToolsDropsTheirOldTimesMethodsAndEncryption) {
  TempDir dir;
  WriteFile(dir / "t.txt", std::string(4000, 't'));
  WriteFile(dir / "s.txt", "secret");
  SetMtime(dir / "t.txt", 1500000000);
  ASSERT_EQ(RunProgram({"zip", "-q", "-0", "other.zip", "t.txt"}, In(dir.path())).code, 0);  // stored, with UT times
  // -P encrypts s.txt, so before pkzip2 runs the archive holds one stored member and one encrypted
  // one.
  ASSERT_EQ(RunProgram({"zip", "-q", "-P", "pw", "other.zip", "s.txt"}, In(dir.path())).code, 0);
  SetMtime(dir / "t.txt", 1600000000);
  ASSERT_EQ(Pkzip({"-a", "other.zip", "t.txt", "s.txt"}, In(dir.path())).code, 0);
  EXPECT_EQ(MemberLine(dir / "other.zip", "t.txt").substr(9, 7), "DeflatN");
  // Column 56 starts the attribute flags; a fourth character of "-" rather than "e" shows the
  // replacement is not encrypted.
  EXPECT_EQ(MemberLine(dir / "other.zip", "s.txt").substr(56, 4), "-w--");
  ASSERT_EQ(RunProgram({"unzip", "-q", dir / "other.zip", "-d", dir / "back"}).code, 0);
  // The extracted time is the new one, so the old member's extra time fields did not carry over.
  EXPECT_EQ(Mtime(dir / "back/t.txt"), 1600000000);
  EXPECT_EQ(ReadFile(dir / "back/s.txt"), "secret");
}

TEST(Add, NeverTakesInTheArchiveItselfOrATemporaryFileOfIt) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  ASSERT_EQ(Pkzip({"-a", "self.zip", "a.txt"}, In(dir.path())).code, 0);
  // With -r and "*", both this file and self.zip match the pattern, and neither may be added.
  WriteFile(dir / "self.zip.AbC123", "left over by a killed run");
  const RunResult r = Pkzip({"-a", "-r", "-p", "self.zip", "*"}, In(dir.path()));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ListedPaths(dir / "self.zip"), (std::vector<std::string>{"a.txt"}));
}

TEST(Add, TwoFilesWithOneStoredNameKeepTheFirstAndReportTheSecond) {
  TempDir dir;
  WriteFile(dir / "one/same.txt", "first");
  WriteFile(dir / "two/same.txt", "second");
  // Without -p both files would be stored as "same.txt"; -ma also checks that only the file
  // actually written is deleted.
  const RunResult r = Pkzip({"-ma", "-r", "d.zip", "one/*.txt", "two/*.txt"}, In(dir.path()));
  // Code 1 is a warning: the archive is made with the first file, and the second is reported by
  // its path.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("two/same.txt"), std::string::npos);
  EXPECT_EQ(RunProgram({"unzip", "-p", dir / "d.zip", "same.txt"}).out, "first");
  EXPECT_FALSE(Exists(dir / "one/same.txt"));
  EXPECT_TRUE(Exists(dir / "two/same.txt"));
}

TEST(Add, UnreadableAndSpecialFilesAreReportedNotHungOn) {
  TempDir dir;
  WriteFile(dir / "ok.txt", "ok");
  // Opening a FIFO for reading blocks until a writer appears, so the run must report it rather
  // than wait; it is also left in place although -ma was given.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
  const RunResult r = Pkzip({"-ma", "s.zip", "*"}, In(dir.path()));
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("pipe"), std::string::npos);
  EXPECT_NE(r.err.find("dangling"), std::string::npos);
  EXPECT_EQ(ListedPaths(dir / "s.zip"), (std::vector<std::string>{"ok.txt"}));
  EXPECT_TRUE(Exists(dir / "pipe"));
}

TEST(Add, AFullDiskLeavesTheOldArchiveWhole) {
  TempDir dir;
  MakeSampleTree(dir / "tree");
  ASSERT_EQ(Pkzip({"-a", dir / "full.zip", "README.TXT"}, In(dir / "tree")).code, 0);
  const std::string before = ReadFile(dir / "full.zip");
  RunOptions limited = In(dir / "tree");
  limited.fileSizeLimit = 8000;  // writes past this size fail as on a full disk
  // Adding the whole tree needs more than 8000 bytes, so the write fails partway.
  const RunResult r = Pkzip({"-ma", "-r", "-p", dir / "full.zip", "."}, limited);
  EXPECT_EQ(r.code, 14) << r.err;  // and -m deleted nothing
  EXPECT_EQ(ReadFile(dir / "full.zip"), before);
  // The whole temporary directory is listed, so every source file must still be there and no
  // temporary archive may be left beside full.zip.
  EXPECT_EQ(Tree(dir.path()), (std::vector<std::string>{"full.zip", "tree/", "tree/README.TXT", "tree/data/",
                                                         "tree/data/blob.bin", "tree/data/empty.dat", "tree/docs/",
                                                         "tree/docs/guide.txt", "tree/docs/sub/", "tree/docs/sub/deep.txt",
                                                         "tree/emptydir/"}));
}

TEST(Add, AReadOnlyArchiveIsRefusedWith15) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a");
  ASSERT_EQ(Pkzip({"-a", "ro.zip", "a.txt"}, In(dir.path())).code, 0);
  // With write permission removed, adding and deleting must both end with 15 and leave the bytes
  // as they were.
  chmod((dir / "ro.zip").c_str(), 0444);
  const std::string before = ReadFile(dir / "ro.zip");
  WriteFile(dir / "b.txt", "b");
  EXPECT_EQ(Pkzip({"-a", "ro.zip", "b.txt"}, In(dir.path())).code, 15);
  EXPECT_EQ(Pkzip({"-d", "ro.zip", "a.txt"}, In(dir.path())).code, 15);
  EXPECT_EQ(ReadFile(dir / "ro.zip"), before);
  EXPECT_EQ(Pkzip({"-vo", "ro.zip"}, In(dir.path())).code, 0);  // listing still works
}

TEST(Add, NothingMatchedCreatesNoArchive) {
  TempDir dir;
  // Nothing matched gives 12, and no empty archive may be left behind.
  EXPECT_EQ(Pkzip({"-a", "none.zip", "*.xyz"}, In(dir.path())).code, 12);
  EXPECT_FALSE(Exists(dir / "none.zip"));
  WriteFile(dir / "a.txt", "a");
  ASSERT_EQ(Pkzip({"-a", "named", "a.txt"}, In(dir.path())).code, 0);  // ".zip" completed
  EXPECT_TRUE(Exists(dir / "named.zip"));
}

}  // namespace
}  // namespace archtest
