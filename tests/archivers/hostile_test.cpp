// pkzip2 and pkunzip2 on hostile archives (made by hostile/make_corpus.py at test time): each
// case's exit code and message, and nothing written outside the output directory; the overlap
// rule never refusing the archives real writers make; the free-space rule.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>

namespace archtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOverlap = "members overlap each other";
constexpr const char* kWrongSize = "does not have its recorded size";
constexpr const char* kNoRoom = "not enough disk space";
constexpr const char* kOutside = "the stored path leads outside the output directory";
// Where the absolute paths and links of the corpus point: nothing may appear there.
const std::vector<std::string> kTmpTargets = {"/tmp/vsk-hostile-absolute.txt", "/tmp/vsk-hostile-link.txt"};

void RemoveTree(const std::string& path) {
  // rm works below PATH_MAX however deep the tree is; the corpus makes one 261 levels deep.
  ASSERT_EQ(RunProgram({"rm", "-rf", path}).code, 0);
}

// A scratch directory with the corpus in corpus/ and the extractions in box/out/; box/ is a
// tmpfs of the given size when the test may mount one, so that disk space is known and small.
class Sandbox {
 public:
  explicit Sandbox(const std::string& tmpfsSize) {
    MakeDirs(box());
    mounted_ = mount("tmpfs", box().c_str(), "tmpfs", 0, ("size=" + tmpfsSize).c_str()) == 0;
  }
  ~Sandbox() {
    RemoveTree(box() + "/out");
    if (mounted_) umount2(box().c_str(), MNT_DETACH);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string root() const { return dir_.path(); }
  std::string box() const { return dir_ / "box"; }
  std::string out() const { return dir_ / "box/out"; }
  std::string corpus() const { return dir_ / "corpus"; }
  bool Small() const { return mounted_; }

  void MakeCorpus() const {
    const RunResult r = RunProgram({"python3", VSK_HOSTILE_CORPUS, "--out", corpus()});
    ASSERT_EQ(r.code, 0) << r.err;
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

// Every entry below root except what lies in skip, with its type: what an escape would change.
std::vector<std::string> Snapshot(const std::string& root, const std::string& skip) {
  std::vector<std::string> entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    const bool link = it->is_symlink(), dir = !link && it->is_directory();
    entries.push_back(it->path().string() + (link ? "@" : dir ? "/" : ""));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

struct HostileCase {
  const char* zip;
  size_t listed;         // member lines of pkzip2 -v (0: the listing is refused, exit 3)
  int code;              // of pkunzip2 -d
  const char* message;   // on its standard error ("" when none is expected)
  const char* written;   // a file the extraction leaves in out/ (nullptr: none checked)
  const char* absent;    // a file it must not leave there: stopped early or refused
  bool needsSmallDisk;   // the exit code relies on box/ being the small tmpfs
};

const HostileCase kCases[] = {
    {"dotdot.zip", 3, 0, kOutside, "a/evil-inner.txt", "evil-inner.txt", false},
    {"absolute.zip", 2, 0, kOutside, "tmp/vsk-hostile-absolute.txt", nullptr, false},
    {"backslash.zip", 2, 0, kOutside, "evil-backslash.txt", nullptr, false},
    {"symlink.zip", 4, 1, "(a symbolic link or file is in the way)", "link", "link/evil-link.txt", false},
    {"duplicates.zip", 3, 1, "not extracted: the file exists (-o overwrites it)", "SAME.txt", nullptr, false},
    {"control.zip", 4, 0, "", "bell\x07name.txt", nullptr, false},
    {"badutf8.zip", 3, 0, "", nullptr, nullptr, false},
    {"longname.zip", 2, 1, "cannot create the file: File name too long", nullptr, nullptr, false},
    {"zip64-big.zip", 2, 50, kNoRoom, nullptr, "big.bin", true},
    {"overlap-same.zip", 1000, 3, kOverlap, nullptr, "kernel.bin", false},
    {"overlap-nested.zip", 2, 3, kOverlap, nullptr, "outer.bin", false},
    {"overlap-directory.zip", 1, 3, "a member overlaps the central directory", nullptr, "first.txt", false},
    {"libzip-overlap.zip", 2, 3, kOverlap, nullptr, "kernel.bin", false},
    {"deflate-bomb.zip", 1, 0, "", "zeros.bin", nullptr, false},
    {"zeros-100m.zip", 1, 50, kNoRoom, nullptr, "zeros-100m.bin", true},
    {"encrypted.zip", 2, 1, "skipped: it is encrypted", "plain.txt", "secret.txt", false},
    {"lie-store-small.zip", 1, 3, kWrongSize, nullptr, "store.bin", false},
    {"lie-store-large.zip", 1, 3, kWrongSize, nullptr, "store.bin", false},
    {"lie-deflate-small.zip", 1, 3, kWrongSize, nullptr, "deflate.bin", false},
    {"lie-deflate-large.zip", 1, 3, kWrongSize, nullptr, "deflate.bin", false},
    {"lie-stream-small.zip", 1, 3, kWrongSize, nullptr, "stream.bin", false},
    {"lie-bzip2-small.zip", 1, 3, kWrongSize, nullptr, "bzip2.bin", false},
    {"libzip-lie.zip", 2, 3, kWrongSize, nullptr, "deflate.bin", false},
    {"offset-past-end.zip", 2, 51, "lost.txt: cannot extract: unexpected end of the ZIP file", "fine.txt", "lost.txt", false},
    {"offset-into-member.zip", 2, 3, "local header is missing", "first.txt", "middle.txt", false},
    {"truncated-half.zip", 0, 51, "unexpected end of the ZIP file", nullptr, nullptr, false},
    {"truncated-tail.zip", 0, 3, "its central directory cannot be read", nullptr, nullptr, false},
};

// One case: listed without a crash, extracted with its code and message, nothing outside out/.
void CheckCase(const Sandbox& box, const HostileCase& c) {
  SCOPED_TRACE(c.zip);
  const std::string zip = box.corpus() + "/" + c.zip;
  const RunResult list = Pkzip({"-v", zip});
  EXPECT_EQ(list.code, c.listed == 0 ? 3 : 0) << list.err;
  EXPECT_EQ(MemberLines(list.out).size(), c.listed);
  if (c.needsSmallDisk && !box.Small()) return;  // on a big disk it would really write gigabytes

  const std::vector<std::string> before = Snapshot(box.root(), box.out());
  const RunResult r = Pkunzip({"-d", zip, box.out() + "/"});
  EXPECT_EQ(r.code, c.code) << r.out << r.err;
  EXPECT_FALSE(r.timedOut);
  if (*c.message != '\0') {
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(Snapshot(box.root(), box.out()), before);
  for (const std::string& target : kTmpTargets) EXPECT_FALSE(Exists(target)) << target;
  EXPECT_TRUE(c.written == nullptr || Exists(box.out() + "/" + c.written)) << c.written;
  EXPECT_TRUE(c.absent == nullptr || !Exists(box.out() + "/" + c.absent)) << c.absent;
  RemoveTree(box.out());
}

TEST(Hostile, EveryCaseIsListedAndExtractedSafelyWithItsExitCode) {
  for (const std::string& target : kTmpTargets) ASSERT_FALSE(Exists(target)) << "left from an earlier run: " << target;
  const Sandbox box("64m");
  box.MakeCorpus();
  size_t made = 0;
  for (const auto& entry : fs::directory_iterator(box.corpus())) made += entry.path().extension() == ".zip";
  EXPECT_EQ(made, std::size(kCases));  // a case added to the script must get its row here
  for (const HostileCase& c : kCases) CheckCase(box, c);
}

TEST(Hostile, TheBigZip64MemberIsListedWithItsSize) {
  const Sandbox box("1m");
  box.MakeCorpus();
  const std::vector<std::string> lines = MemberLines(Pkzip({"-v", box.corpus() + "/zip64-big.zip"}).out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(PathColumn(lines[0]), "big.bin");
  EXPECT_EQ(lines[0].substr(0, 23), "  4196M  Stored   4196M");  // 4,400,000,000 bytes, in M to fit
  EXPECT_EQ(lines[0].substr(47, 8), "1e7e8ae2");  // the CRC-32 of that many zero bytes
}

TEST(Hostile, ViewingNeverCrashesOrHangs) {
  const Sandbox box("1m");
  box.MakeCorpus();
  for (const HostileCase& c : kCases) {
    if (c.needsSmallDisk) continue;  // gigabytes on standard output
    const RunResult r = Pkunzip({"-c", box.corpus() + "/" + c.zip});
    EXPECT_LT(r.code, 128) << c.zip << r.err;
    EXPECT_FALSE(r.timedOut) << c.zip;
  }
}

// ---- the overlap rule never refuses what real writers make ----

std::string Piped(const std::string& dir, const std::string& shellLine) {
  RunOptions options;
  options.cwd = dir;
  const RunResult r = RunProgram({"sh", "-c", shellLine}, options);
  EXPECT_EQ(r.code, 0) << r.err;
  return dir + "/../a.zip";
}

std::string InfoZipDeflated(const std::string& tree) { return InfoZip(tree, "../a.zip", {"."}); }
std::string InfoZipStored(const std::string& tree) { return InfoZip(tree, "../a.zip", {"."}, {"-0"}); }
// Written to a pipe, Info-ZIP cannot go back: data descriptors after every member.
std::string InfoZipToPipe(const std::string& tree) { return Piped(tree, "zip -q -r - . | cat > ../a.zip"); }
// Read from a pipe too, its size unknown: ZIP64 fields in the local header as well.
std::string InfoZipFromPipe(const std::string& tree) {
  return Piped(tree, "cat README.TXT | zip -q - - | cat > ../a.zip");
}
std::string PythonPlain(const std::string& tree) { return PythonSample(tree + "/.."); }
// Python to a stream it cannot seek: data descriptors, forced ZIP64, an empty member, a directory.
std::string PythonStreamZip64(const std::string& tree) {
  const std::string zip = tree + "/../a.zip";
  PythonZip(zip, R"(
class Pipe:
    def __init__(self, f): self.f = f
    def write(self, b): return self.f.write(b)
    def flush(self): self.f.flush()
with open(ZIP, 'wb') as f:
    with zipfile.ZipFile(Pipe(f), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo('dir/', (2020, 1, 1, 0, 0, 0)), b'')
        for name, data in (('dir/a.txt', b'alpha ' * 500), ('empty', b''), ('b.bin', bytes(range(256)) * 9)):
            with z.open(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), 'w', force_zip64=True) as m:
                m.write(data)
)");
  return zip;
}
std::string OurPkzip(const std::string& tree) {
  RunOptions options;
  options.cwd = tree;
  EXPECT_EQ(Pkzip({"-a", "-r", "-p", "../a.zip", "."}, options).code, 0);
  return tree + "/../a.zip";
}

struct Writer {
  const char* label;
  std::string (*make)(const std::string& tree);
  const char* member;  // a file the extraction must give
};

const Writer kWriters[] = {
    {"Info-ZIP", InfoZipDeflated, "docs/sub/deep.txt"},
    {"Info-ZIP stored", InfoZipStored, "data/empty.dat"},
    {"Info-ZIP to a pipe", InfoZipToPipe, "data/blob.bin"},
    {"Info-ZIP from a pipe", InfoZipFromPipe, "-"},
    {"Python", PythonPlain, "zeta.bin"},
    {"Python ZIP64 streamed", PythonStreamZip64, "dir/a.txt"},
    {"pkzip2", OurPkzip, "docs/guide.txt"},
};

TEST(Overlap, ArchivesOfRealWritersAreNeverRefused) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.label);
    TempDir dir;
    MakeSampleTree(dir / "tree");
    const std::string zip = writer.make(dir / "tree");
    const RunResult r = Pkunzip({"-d", zip, dir / "out/"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("overlap"), std::string::npos) << r.err;
    EXPECT_TRUE(Exists(dir / "out/" + writer.member)) << writer.member;
  }
}

// ---- the free-space rule ----

struct SpaceCase {
  std::vector<std::string> options, names;
  bool smallFileA;      // out/a.bin exists beforehand, tiny and newer than the member
  int code;
  const char* written;  // the member file extracted (nullptr: nothing may be written)
};

// Two members of 3 MB stated each against a 4 MB file system: both do not fit, one does.
const SpaceCase kSpaceCases[] = {
    {{"-d"}, {}, false, 50, nullptr},
    {{"-d"}, {"a.bin"}, false, 0, "a.bin"},  // counted after the names chose
    {{"-d"}, {}, true, 1, "b.bin"},          // a.bin stays (reported): only b.bin is written
    {{"-d", "-n"}, {}, true, 0, "b.bin"},    // a.bin is not older: only b.bin is written
    {{"-d", "-o"}, {}, true, 50, nullptr},   // a.bin would be replaced too
};

TEST(FreeSpace, RefusedUpFrontWhenTheStatedSizesOfWhatIsWrittenDoNotFit) {
  const Sandbox box("4m");
  if (!box.Small()) GTEST_SKIP() << "needs a small tmpfs, which only root may mount";
  const std::string zip = box.root() + "/space.zip";
  PythonZip(zip, R"(
with zipfile.ZipFile(ZIP, 'w', zipfile.ZIP_DEFLATED) as z:
    for name in ('a.bin', 'b.bin'):
        z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), bytes(3 << 20), zipfile.ZIP_DEFLATED)
)");
  for (const SpaceCase& c : kSpaceCases) {
    SCOPED_TRACE(testing::PrintToString(c.options) + testing::PrintToString(c.names));
    MakeDirs(box.out());
    if (c.smallFileA) WriteFile(box.out() + "/a.bin", "mine");
    std::vector<std::string> args = c.options;
    args.push_back(zip);
    args.push_back(box.out() + "/");
    args.insert(args.end(), c.names.begin(), c.names.end());
    const std::vector<std::string> before = Tree(box.box());
    const RunResult r = Pkunzip(args);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    if (c.written != nullptr) {
      EXPECT_EQ(ReadFile(box.out() + "/" + c.written), std::string(3 << 20, '\0'));
    } else {
      EXPECT_NE(r.err.find(kNoRoom), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("need 6291456 bytes"), std::string::npos) << r.err;
      EXPECT_EQ(Tree(box.box()), before);  // refused before anything was written
    }
    if (c.smallFileA) {
      EXPECT_EQ(ReadFile(box.out() + "/a.bin"), "mine");  // refused, or kept
    }
    RemoveTree(box.out());
  }
}

}  // namespace
}  // namespace archtest
