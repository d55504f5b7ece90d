// Commit and the writability checks.
#include "commit.h"

#include "report.h"
#include "stop.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pkzip {

// Returns the part before the last '/', so "a/b.zip" gives "a" and "/b.zip" gives "/". A bare
// "b.zip" gives ".", so stat and access always get a path.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The directory is checked even when the file is writable, because the commit writes a temporary
// file beside the archive and renames it over the old one.
arch::Failure CheckWritable(const std::string& zipFile, bool exists, std::string& why) {
  if (exists) {
    struct stat st {};
    // The mode bits are tested before access() because access() succeeds for root on a file with
    // no write bits. A failed stat falls through to access, which then reports the errno.
    if (stat(zipFile.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      why = "the file is read-only";
      return arch::Failure::ReadOnly;
    }
    if (access(zipFile.c_str(), W_OK) != 0) {
      why = arch::SystemText(errno);
      return arch::Failure::ReadOnly;
    }
  }
  const std::string dir = DirectoryOf(zipFile);
  struct stat dirSt {};
  if (stat(dir.c_str(), &dirSt) != 0 || !S_ISDIR(dirSt.st_mode)) {
    why = "its directory " + dir + " does not exist";
    return arch::Failure::NotFound;
  }
  if (access(dir.c_str(), W_OK) != 0) {
    why = "its directory " + dir + " is not writable (" + arch::SystemText(errno) + ")";
    return arch::Failure::ReadOnly;
  }
  return arch::Failure::None;
}

namespace {
// Any nonzero return asks libzip to cancel the close.
int CancelOnStop(zip_t*, void*) { return arch::StopRequested() ? 1 : 0; }
}  // namespace

arch::Failure CommitArchive(arch::ArchiveHandle& archive, std::string& why) {
  zip_t* za = archive.Get();
  if (arch::StopRequested()) {
    why = "stopped";
    return arch::Failure::Stopped;
  }
  // libzip asks between members and pieces of data; a stop then removes its temporary file.
  zip_register_cancel_callback_with_state(za, CancelOnStop, nullptr, nullptr);
  if (zip_close(za) == 0) {
    // A successful zip_close has already freed the zip_t, so the handle lets it go instead of
    // freeing it again.
    archive.Release();
    return arch::Failure::None;
  }
  zip_error_t* error = zip_get_error(za);
  const arch::Failure failure = arch::ClassifyZipError(error, true);
  why = zip_error_code_system(error) != 0 ? zip_error_strerror(error) : arch::ZipErrorText(error);
  return failure;  // the handle's destructor discards the changes
}

bool SyncArchive(const std::string& zipFile) {
  bool ok = true;
  // Syncing the directory as well makes the rename that replaced the archive durable. Both paths
  // are always tried, since fsync runs before "&& ok".
  for (const std::string& path : {zipFile, DirectoryOf(zipFile)}) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;  // an archive emptied by -d is gone; nothing to sync
    ok = fsync(fd) == 0 && ok;
    close(fd);
  }
  return ok;
}

}  // namespace pkzip
