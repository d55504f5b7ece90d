// Extraction: which members, where each goes, whether an existing file is replaced, and how.
//
// The members are taken in archive order on this thread: their paths are checked and their
// directories created here. Writing a file (creating it, inflating its data, checking its CRC)
// runs on every core; each member's line is printed, and flushed, once that member and all
// members before it are done, so the lines come out live and in archive order. No two jobs
// touch the same path at once, and a directory is never made where a queued job writes a file.
#include "extract.h"

#include "banner.h"
#include "names.h"
#include "outtree.h"
#include "place.h"
#include "report.h"
#include "runner.h"
#include "safepath.h"
#include "source.h"
#include "space.h"
#include "stop.h"
#include "zipname.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace pkunzip {

namespace {

struct DirectoryTime {
  std::vector<std::string> parts;
  std::time_t mtime;
};

struct Extraction {
  const Request& request;
  OpenedArchive opened;
  OutputTree tree;
  Outcome outcome;
  std::vector<DirectoryTime> directories;
  std::atomic<bool> diskFull{false};  // nothing else fits: no more files are started
};

// What a member leaves to be printed: a line on standard output or a message with its code.
struct Note {
  bool problem = false;
  std::string text;
  int code = kOk;
};

Note Line(std::string text) { return Note{false, std::move(text), kOk}; }
Note Trouble(std::string why, int code) { return Note{true, std::move(why), code}; }

// A file that cannot be written is a warning, unless the disk is full: then nothing else fits.
int WriteExit(arch::Failure failure) {
  if (failure == arch::Failure::NoSpace) return kDiskFull;
  return failure == arch::Failure::NoMemory ? kNoMemory : kWarning;
}

void Emit(Extraction& x, const std::string& shown, const Note& note) {
  if (!note.problem) {
    std::printf("%s\n", note.text.c_str());
    std::fflush(stdout);  // a reader of the pipe sees each member as it is done
    return;
  }
  arch::Report(shown, note.text);
  x.outcome.Note(note.code);
  if (note.code == kDiskFull) x.diskFull = true;
}

// Notes decided on this thread, printed in their turn.
class NoteJob : public Job {
 public:
  NoteJob(Extraction& x, std::string shown) : x_(x), shown_(std::move(shown)) {}
  void Add(Note note) { notes_.push_back(std::move(note)); }
  void Run(Inflater&) override {}
  void Report() override {
    for (const Note& note : notes_) Emit(x_, shown_, note);
  }

 private:
  Extraction& x_;
  std::string shown_;
  std::vector<Note> notes_;
};

// False when an existing file stays as it is (reported or, with -n, quietly).
bool MayReplace(const Request& request, const arch::Member& m, const struct stat& st, const std::string& shown,
                Note& note) {
  if (ReplacesExisting(request, m, st)) return true;
  if (S_ISDIR(st.st_mode)) note = Trouble("not extracted: a directory of that name exists", kWarning);
  else if (request.newer) note = Line("   Skipping: " + shown + " (the file is not older)");
  else note = Trouble("not extracted: the file exists (-o overwrites it)", kWarning);
  return false;
}

Note ResultNote(const arch::Member& m, const std::string& shown, const CopyResult& r) {
  if (r.failure == arch::Failure::None) {
    const char* verb = m.symlink ? "    Linking" : m.method == ZIP_CM_STORE ? " Extracting" : "  Inflating";
    return Line(std::string(verb) + ": " + shown);
  }
  if (r.crc) return Trouble("CRC error: the data is damaged, the file was not kept", kWarning);
  if (r.writing) return Trouble("cannot write the file: " + r.why, WriteExit(r.failure));
  return Trouble("cannot extract: " + r.why, ExitFor(r.failure));
}

// Writing one file or link into its directory; runs on any thread when its data is ours to read.
class PlaceJob : public Job {
 public:
  PlaceJob(Extraction& x, const arch::Member& m, DirectoryRef dir, std::string name, std::string shown)
      : x_(x), m_(m), dir_(std::move(dir)), name_(std::move(name)), shown_(std::move(shown)) {}
  void Run(Inflater& inflater) override;
  void Report() override;

 private:
  Extraction& x_;
  const arch::Member& m_;
  DirectoryRef dir_;
  std::string name_, shown_;
  Note note_;
  Placed placed_;
  bool written_ = false;  // placed whole, still to be committed
  bool skipped_ = false;  // stopped or halted before anything was written
};

// In member order: once an earlier member found the disk full, a later one is taken back, so
// the outcome does not depend on which thread was quicker.
void PlaceJob::Report() {
  if (written_ && x_.diskFull) {
    DiscardPlaced(dir_->fd(), placed_);
    return;
  }
  if (written_) {
    const CopyResult committed = CommitPlaced(dir_->fd(), placed_, name_);
    if (committed.failure != arch::Failure::None) note_ = ResultNote(m_, shown_, committed);
  }
  if (!skipped_) Emit(x_, shown_, note_);
}

void PlaceJob::Run(Inflater& inflater) {
  if (arch::StopRequested() || x_.diskFull) {
    skipped_ = true;
    return;
  }
  const int dirFd = dir_->fd();
  // Creating first saves a lookup per file in the usual case, an output directory without them.
  const int newFd = m_.symlink ? -1 : CreateNew(dirFd, name_, m_);
  if (newFd < 0 && !m_.symlink && errno != EEXIST) {
    note_ = Trouble("cannot create the file: " + arch::SystemText(errno), WriteExit(arch::ClassifySystemError(errno, true)));
    return;
  }
  struct stat st {};
  const bool exists = newFd < 0 && fstatat(dirFd, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && !MayReplace(x_.request, m_, st, shown_, note_)) return;
  MemberData data(x_.opened, inflater);
  const CopyResult result = m_.symlink ? PlaceLink(data, m_, dirFd, name_, exists, placed_)
                                       : PlaceFile(data, m_, dirFd, name_, newFd, placed_);
  skipped_ = result.stopped;
  written_ = result.failure == arch::Failure::None;
  note_ = ResultNote(m_, shown_, result);
}

std::unique_ptr<NoteJob> Skippable(Extraction& x, const arch::Member& m) {
  const char* why = nullptr;
  if (m.encrypted) why = "skipped: it is encrypted (passwords are not supported)";
  else if (!m.directory && !zip_compression_method_supported(m.method, 0)) why = "skipped: its compression method ";
  if (why == nullptr) return nullptr;
  auto job = std::make_unique<NoteJob>(x, m.Display());
  job->Add(Trouble(m.encrypted ? why : why + std::string(arch::MethodName(m)) + " is not supported", kWarning));
  return job;
}

// Waits until no queued job writes the member's path or a directory on its way.
void WaitForPath(OrderedRunner& runner, const SafePath& path) {
  for (size_t count = 1; count <= path.parts.size(); ++count) runner.WaitFor(JoinParts(path.parts, count));
}

void PlanDirectoryMember(Extraction& x, const SafePath& path, const arch::Member& m, NoteJob& job) {
  int err = 0;
  if (!x.tree.Directory(path.parts, path.parts.size(), true, err))
    return job.Add(Trouble("cannot create the directory: " + arch::SystemText(err), WriteExit(arch::ClassifySystemError(err, true))));
  x.directories.push_back({path.parts, m.Time()});
  job.Add(Line("   Creating: " + arch::DisplayName(JoinParts(path.parts, path.parts.size())) + "/"));
}

void ExtractOne(Extraction& x, OrderedRunner& runner, const arch::Member& m) {
  if (auto skipped = Skippable(x, m)) return runner.Submit(std::move(skipped));
  const SafePath path = MakeSafePath(m.name, x.request.paths);
  if (path.parts.empty()) return;  // a directory while -d is off, or a name of nothing but "/" and ".."
  const std::string shown = arch::DisplayName(JoinParts(path.parts, path.parts.size()));
  WaitForPath(runner, path);
  auto notes = std::make_unique<NoteJob>(x, m.Display());
  if (path.changed) notes->Add(Trouble("the stored path leads outside the output directory; extracted as " + shown, kOk));
  if (m.directory) {
    if (x.request.paths) PlanDirectoryMember(x, path, m, *notes);
    return runner.Submit(std::move(notes));
  }
  int err = 0;
  DirectoryRef dir = x.tree.Directory(path.parts, path.parts.size() - 1, true, err);
  if (!dir) {
    auto trouble = std::make_unique<NoteJob>(x, shown);
    trouble->Add(Trouble("cannot create its directory: " + arch::SystemText(err) +
                             (err == ELOOP || err == ENOTDIR ? " (a symbolic link or file is in the way)" : ""),
                         WriteExit(arch::ClassifySystemError(err, true))));
    runner.Submit(std::move(notes));
    return runner.Submit(std::move(trouble));
  }
  auto place = std::make_unique<PlaceJob>(x, m, std::move(dir), path.parts.back(), shown);
  place->key = JoinParts(path.parts, path.parts.size());
  if (path.changed) runner.Submit(std::move(notes));
  if (ReadsOnAnyThread(x.opened, m)) return runner.Submit(std::move(place));
  runner.Drain();  // libzip reads on this thread only
  place->Run(runner.LocalInflater());
  place->Report();
}

// Directory times last: creating files inside would change them again.
void SetDirectoryTimes(Extraction& x) {
  for (auto it = x.directories.rbegin(); it != x.directories.rend(); ++it) {
    int err = 0;
    const DirectoryRef parent = x.tree.Directory(it->parts, it->parts.size() - 1, false, err);
    const timespec times[2] = {{it->mtime, 0}, {it->mtime, 0}};
    if (parent) utimensat(parent->fd(), it->parts.back().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
}

// Refused before anything is written: a file that cannot be written whole is of no use, and a
// disk filled to the last byte hurts everything else on it.
int CheckFreeSpace(Extraction& x, const arch::Selection& selection) {
  int err = 0;
  const DirectoryRef root = x.tree.Directory({}, 0, false, err);
  std::uint64_t needed = 0, free = 0;
  if (!root || FitsFreeSpace(x.request, x.opened.members, selection, root->fd(), needed, free)) return kOk;
  const std::string where = x.request.outDir.empty() ? "." : x.request.outDir;
  arch::Report("cannot extract to " + arch::DisplayName(where),
               "not enough disk space (the files need " + std::to_string(needed) + " bytes, " +
                   std::to_string(free) + " bytes are free)");
  return kDiskFull;
}

int OpenOutput(Extraction& x) {
  int err = 0;
  if (x.tree.Open(x.request.outDir, err)) return kOk;
  arch::Report("cannot use the output directory " + arch::DisplayName(x.request.outDir), arch::SystemText(err));
  return arch::ClassifySystemError(err, true) == arch::Failure::NoSpace ? kDiskFull : kBadParameters;
}

// Extracts the chosen members; false when a stop was requested.
bool ExtractChosen(Extraction& x, const arch::Selection& selection) {
  const bool parallel = x.opened.reader.Direct() && selection.count > 1;
  OrderedRunner runner(parallel ? OrderedRunner::Workers() : 0);
  for (size_t i = 0; i < x.opened.members.size() && !x.diskFull && !arch::StopRequested(); ++i)
    if (selection.chosen[i]) ExtractOne(x, runner, x.opened.members[i]);
  runner.Drain();
  return !arch::StopRequested();
}

}  // namespace

int ExtractMembers(const Request& request) {
  arch::CatchStopSignals();
  PrintHeader(arch::ResolveZipName(request.zipFile));
  Extraction x{request};
  arch::NameList names;
  std::string listFile;
  if (!arch::ReadNameArguments(request.names, names, listFile)) {
    arch::Report("cannot read the list file " + arch::DisplayName(listFile), arch::SystemText(errno));
    return kBadParameters;
  }
  if (int code = OpenAndLoad(request.zipFile, x.opened); code != kOk) return code;
  const arch::Selection selection = arch::SelectMembers(arch::NamesOf(x.opened.members), names);
  arch::ReportUnselected(selection, arch::DisplayName(x.opened.zipFile));
  if (selection.count == 0) return kNothingFound;
  if (selection.Partial()) x.outcome.Note(kWarning);
  if (int code = OpenOutput(x); code != kOk) return code;
  if (int code = CheckFreeSpace(x, selection); code != kOk) return code;
  if (!ExtractChosen(x, selection)) {
    arch::Report("stopped", "files not yet extracted whole were removed");
    return arch::kStoppedExit;
  }
  SetDirectoryTimes(x);
  return x.outcome.Code();
}

}  // namespace pkunzip
