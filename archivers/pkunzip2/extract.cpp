// Extraction: which members, where each goes, whether an existing file is replaced, and how.
#include "extract.h"

#include "banner.h"
#include "names.h"
#include "outtree.h"
#include "place.h"
#include "report.h"
#include "safepath.h"
#include "source.h"
#include "zipname.h"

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
  bool stop = false;
};

// A file that cannot be written is a warning, unless the disk is full: then nothing else fits.
int WriteExit(arch::Failure failure) {
  if (failure == arch::Failure::NoSpace) return kDiskFull;
  return failure == arch::Failure::NoMemory ? kNoMemory : kWarning;
}

void Problem(Extraction& x, const std::string& shown, const std::string& why, int code) {
  arch::Report(shown, why);
  x.outcome.Note(code);
  if (code == kDiskFull) x.stop = true;
}

bool Skippable(Extraction& x, const arch::Member& m) {
  if (m.encrypted) {
    Problem(x, m.Display(), "skipped: it is encrypted (passwords are not supported)", kWarning);
    return true;
  }
  if (!m.directory && !zip_compression_method_supported(m.method, 0)) {
    Problem(x, m.Display(), std::string("skipped: its compression method ") + arch::MethodName(m) + " is not supported", kWarning);
    return true;
  }
  return false;
}

void MakeDirectoryMember(Extraction& x, const arch::Member& m, const SafePath& path) {
  int err = 0;
  if (x.tree.Directory(path.parts, path.parts.size(), true, err) < 0)
    return Problem(x, m.Display(), "cannot create the directory: " + arch::SystemText(err),
                   WriteExit(arch::ClassifySystemError(err, true)));
  x.directories.push_back({path.parts, m.mtime});
  std::printf("   Creating: %s/\n", arch::DisplayName(JoinParts(path.parts, path.parts.size())).c_str());
}

// False when an existing file stays as it is (reported or, with -n, quietly).
bool MayReplace(Extraction& x, const arch::Member& m, const struct stat& st, const std::string& shown) {
  if (S_ISDIR(st.st_mode)) {
    Problem(x, shown, "not extracted: a directory of that name exists", kWarning);
    return false;
  }
  if (x.request.newer) {
    // Writers differ in how they fit an odd second into the archive's two: Info-ZIP rounds up,
    // we cut down. Rounding the file's time up as well means a member from the same moment
    // never counts as newer, whichever way it was stored.
    const time_t fileTime = st.st_mtime + (st.st_mtime & 1);
    if (m.dosTime > arch::DosTimeFromUnix(fileTime)) return true;
    std::printf("   Skipping: %s (the file is not older)\n", shown.c_str());
    return false;
  }
  if (x.request.overwrite) return true;
  Problem(x, shown, "not extracted: the file exists (-o overwrites it)", kWarning);
  return false;
}

void ReportResult(Extraction& x, const arch::Member& m, const std::string& shown, const CopyResult& r) {
  if (r.failure == arch::Failure::None) {
    const char* verb = m.symlink ? "    Linking" : m.method == ZIP_CM_STORE ? " Extracting" : "  Inflating";
    std::printf("%s: %s\n", verb, shown.c_str());
  } else if (r.crc) {
    Problem(x, shown, "CRC error: the data is damaged, the file was not kept", kWarning);
  } else if (r.writing) {
    Problem(x, shown, "cannot write the file: " + r.why, WriteExit(r.failure));
  } else {
    Problem(x, shown, "cannot extract: " + r.why, ExitFor(r.failure));
  }
}

void ExtractOne(Extraction& x, const arch::Member& m) {
  if (Skippable(x, m)) return;
  const SafePath path = MakeSafePath(m.name, x.request.paths);
  if (path.parts.empty()) return;  // a directory while -d is off, or a name of nothing but "/" and ".."
  const std::string shown = arch::DisplayName(JoinParts(path.parts, path.parts.size()));
  if (path.changed) arch::Report(m.Display(), "the stored path leads outside the output directory; extracted as " + shown);
  if (m.directory) {
    if (x.request.paths) MakeDirectoryMember(x, m, path);
    return;
  }
  int err = 0;
  const int dirFd = x.tree.Directory(path.parts, path.parts.size() - 1, true, err);
  if (dirFd < 0)
    return Problem(x, shown, "cannot create its directory: " + arch::SystemText(err) +
                                 (err == ELOOP || err == ENOTDIR ? " (a symbolic link or file is in the way)" : ""),
                   WriteExit(arch::ClassifySystemError(err, true)));
  const std::string& name = path.parts.back();
  // Creating first saves a lookup per file in the usual case, an output directory without them.
  const int newFd = m.symlink ? -1 : CreateNew(dirFd, name, m);
  if (newFd < 0 && !m.symlink && errno != EEXIST)
    return Problem(x, shown, "cannot create the file: " + arch::SystemText(errno),
                   WriteExit(arch::ClassifySystemError(errno, true)));
  struct stat st {};
  const bool exists = newFd < 0 && fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (exists && !MayReplace(x, m, st, shown)) return;
  const CopyResult result = m.symlink ? PlaceLink(x.opened.archive.Get(), m, dirFd, name, exists)
                                      : PlaceFile(x.opened.archive.Get(), m, dirFd, name, newFd);
  ReportResult(x, m, shown, result);
}

// Directory times last: creating files inside would change them again.
void SetDirectoryTimes(Extraction& x) {
  for (auto it = x.directories.rbegin(); it != x.directories.rend(); ++it) {
    int err = 0;
    const int parent = x.tree.Directory(it->parts, it->parts.size() - 1, false, err);
    const timespec times[2] = {{it->mtime, 0}, {it->mtime, 0}};
    if (parent >= 0) utimensat(parent, it->parts.back().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
}

int OpenOutput(Extraction& x) {
  int err = 0;
  if (x.tree.Open(x.request.outDir, err)) return kOk;
  arch::Report("cannot use the output directory " + arch::DisplayName(x.request.outDir), arch::SystemText(err));
  return arch::ClassifySystemError(err, true) == arch::Failure::NoSpace ? kDiskFull : kBadParameters;
}

}  // namespace

int ExtractMembers(const Request& request) {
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
  for (size_t i = 0; i < x.opened.members.size() && !x.stop; ++i)
    if (selection.chosen[i]) ExtractOne(x, x.opened.members[i]);
  SetDirectoryTimes(x);
  return x.outcome.Code();
}

}  // namespace pkunzip
