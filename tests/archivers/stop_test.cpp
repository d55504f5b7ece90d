// Progress lines arrive while the work goes on, and SIGTERM at any moment of an add, freshen,
// move, delete or extraction leaves nothing lost: the ZIP file is the old one or the new one,
// whole; no temporary file stays; no file in the target differs from its member; a moved file is
// deleted only once a committed archive holds it.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace archtest {
namespace {

constexpr int kStoppedExit = 30;
constexpr int kSmallFiles = 200;            // their lines fill the one-page pipe twice over
constexpr size_t kBigFileSize = 16u << 20;  // makes writing the archive take a moment
constexpr time_t kOldTime = 1500000000;

std::string SmallName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "src/f%03d.txt", i);
  return name;
}

std::string NoiseData(size_t size) {
  std::string data(size, '\0');
  std::uint64_t state = 88172645463325252ull;
  for (size_t i = 0; i + 8 <= size; i += 8) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    std::memcpy(&data[i], &state, 8);
  }
  return data;
}

// src/ with the small files (old times).
void MakeSources(const TempDir& dir) {
  for (int i = 0; i < kSmallFiles; ++i) {
    WriteFile(dir / SmallName(i), "file " + std::to_string(i) + "\n" + std::string(1500, 'a' + i % 26));
    SetMtime(dir / SmallName(i), kOldTime);
  }
}

RunOptions In(const std::string& dir) {
  RunOptions options;
  options.cwd = dir;
  return options;
}

// Whatever a temporary file of ours or libzip's would be called: beside the archive and anywhere
// in the target.
std::vector<std::string> TemporaryFiles(const std::string& root) {
  std::vector<std::string> found;
  for (const std::string& entry : Tree(root)) {
    const std::string name = entry.substr(entry.rfind('/', entry.size() - 2) + 1);
    if (name.rfind("a.zip.", 0) == 0 || name.rfind(".vsk", 0) == 0) found.push_back(entry);
  }
  return found;
}

std::vector<std::string> ArchivedNames(const std::string& zip) {
  return Lines(RunProgram({"unzip", "-Z1", zip}).out);
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

enum class Start { NoArchive, BigArchive, FullArchive, Extracted };

struct StopCase {
  const char* what;
  Start start;
  std::vector<std::string> args;  // the program first; "a.zip" is the archive
  const char* signalAfter;        // a line containing this
  bool heldByPipe;                // the line comes while the full pipe holds the program: it must stop
};

void Prepare(const TempDir& dir, Start start) {
  MakeSources(dir);
  if (start == Start::NoArchive) return;
  WriteFile(dir / "big.bin", NoiseData(kBigFileSize));
  ASSERT_EQ(Pkzip({"-a", "-es", "a.zip", "big.bin"}, In(dir.path())).code, 0);
  if (start == Start::BigArchive) return;
  ASSERT_EQ(Pkzip({"-a", "-r", "-p", "a.zip", "src"}, In(dir.path())).code, 0);
  for (int i = 0; i < kSmallFiles; ++i) SetMtime(dir / SmallName(i), kOldTime + 3600);  // newer: freshen takes them
  if (start == Start::Extracted) ASSERT_EQ(Pkunzip({"-d", "a.zip", "out/"}, In(dir.path())).code, 0);
  for (int i = 0; start == Start::Extracted && i < kSmallFiles; ++i) WriteFile(dir / ("out/" + SmallName(i)), "old");
}

void CheckNothingLost(const TempDir& dir, const StopCase& c, const RunResult& r, const std::string& before) {
  const std::string zip = dir / "a.zip";
  if (c.heldByPipe) {
    EXPECT_EQ(r.code, kStoppedExit) << r.err;
    EXPECT_EQ(ReadFile(zip), before);  // nothing written, or no archive at all
  } else {
    EXPECT_TRUE(r.code == 0 || r.code == kStoppedExit) << r.code << " " << r.err;
  }
  EXPECT_NE(r.code, 255);
  if (Exists(zip)) {
    const RunResult tested = UnzipTest(zip);
    EXPECT_EQ(tested.code, 0) << tested.out;
  }
  EXPECT_EQ(TemporaryFiles(dir.path()), std::vector<std::string>{});
  const std::vector<std::string> archived = Exists(zip) ? ArchivedNames(zip) : std::vector<std::string>{};
  for (int i = 0; i < kSmallFiles; ++i) {
    const std::string name = SmallName(i);
    EXPECT_TRUE(Exists(dir / name) || Contains(archived, name)) << name << " was lost";
    const std::string out = dir / ("out/" + name);
    if (Exists(out)) {
      const std::string data = ReadFile(out);
      EXPECT_TRUE(data == ReadFile(dir / name) || data == "old") << out << " is neither the member nor the old file";
    }
  }
}

TEST(Stop, SigtermAtSpreadOutMomentsLosesNothing) {
  const std::vector<StopCase> cases = {
      {"add to a new archive", Start::NoArchive, {"pkzip2", "-a", "-r", "-p", "a.zip", "src"}, "adding:", true},
      {"add to an archive", Start::BigArchive, {"pkzip2", "-a", "-r", "-p", "a.zip", "src"}, "adding:", true},
      {"add, writing", Start::BigArchive, {"pkzip2", "-a", "-r", "-p", "a.zip", "src"}, "Writing the ZIP", false},
      {"freshen", Start::FullArchive, {"pkzip2", "-f", "-r", "-p", "a.zip", "src"}, "freshening:", true},
      {"move", Start::BigArchive, {"pkzip2", "-ma", "-r", "-p", "a.zip", "src"}, "adding:", true},
      {"move, writing", Start::BigArchive, {"pkzip2", "-ma", "-r", "-p", "a.zip", "src"}, "Writing the ZIP", false},
      {"delete", Start::FullArchive, {"pkzip2", "-d", "a.zip", "src/*"}, "deleting:", true},
      {"delete, writing", Start::FullArchive, {"pkzip2", "-d", "a.zip", "src/*"}, "Writing the ZIP", false},
      {"extract", Start::FullArchive, {"pkunzip2", "-d", "a.zip", "new/"}, "Extracting:", true},
      {"extract over files", Start::Extracted, {"pkunzip2", "-d", "-o", "a.zip", "out/"}, "Extracting:", true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Prepare(dir, c.start);
    const std::string before = Exists(dir / "a.zip") ? ReadFile(dir / "a.zip") : "";
    std::vector<std::string> argv = c.args;
    argv[0] = Program(argv[0]);
    RunningProgram program(argv, In(dir.path()));
    ASSERT_TRUE(program.ReadUntil(c.signalAfter));
    program.Signal(SIGTERM);
    const RunResult r = program.Finish();
    ASSERT_FALSE(r.timedOut);
    CheckNothingLost(dir, c, r, before);
    for (const std::string& entry : Tree(dir / "new"))
      if (entry.back() != '/') EXPECT_EQ(ReadFile(dir / ("new/" + entry)), ReadFile(dir / entry)) << entry;
  }
}

// Each action prints a member's line as soon as that member is done, flushed: the reader has it
// while the program is still at work (the rest of its lines cannot fit the pipe). The path starts
// at column 13; adding ends with "Writing the ZIP file ...".
TEST(Stop, ProgressLinesArriveWhileTheWorkGoesOn) {
  TempDir dir;
  Prepare(dir, Start::NoArchive);
  struct Case {
    std::vector<std::string> args;
    std::string firstLinePrefix;
  } cases[] = {
      {{"pkzip2", "-a", "-r", "-p", "a.zip", "src"}, "     adding: src/"},
      {{"pkunzip2", "-d", "a.zip", "out/"}, "   Creating: src/"},
      {{"pkzip2", "-d", "a.zip", "src/*"}, "   deleting: src/"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = c.args;
    argv[0] = Program(argv[0]);
    RunningProgram program(argv, In(dir.path()));
    std::string line;
    while (program.ReadLine(line) && line.find(": ") != 11) {
    }
    EXPECT_EQ(line.substr(0, c.firstLinePrefix.size()), c.firstLinePrefix);
    EXPECT_TRUE(program.Running()) << line;
    const RunResult r = program.Finish();
    EXPECT_EQ(r.code, 0) << r.err;
    if (c.args[1] == "-a") EXPECT_EQ(Lines(r.out).back(), "Writing the ZIP file ...");
  }
}

}  // namespace
}  // namespace archtest
