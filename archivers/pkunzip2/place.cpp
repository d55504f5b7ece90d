// Safe creation of extracted files and links.
#include "place.h"

#include "report.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pkunzip {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// A clash with an existing file is retried with the counter's next name, up to 100 times.
constexpr int kTempAttempts = 100;

CopyResult WriteFailure(int err) {
  CopyResult result;
  result.writing = true;
  result.failure = arch::ClassifySystemError(err, true);
  result.why = arch::SystemText(err);
  return result;
}

std::string TempName() {
  static std::atomic<unsigned> counter{0};  // files are placed on several threads
  static const long pid = static_cast<long>(getpid());
  char name[64];
  // The process id and a counter shared by all threads keep names apart across threads and across
  // concurrent runs.
  std::snprintf(name, sizeof name, ".vsk%ld.%u.tmp", pid, counter++);
  return name;
}

int CreateTemp(int dirFd, mode_t mode, std::string& temp) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = TempName();
    const int fd = openat(dirFd, temp.c_str(), kCreateFlags, mode);
    // Only EEXIST leads to another attempt. Any other error returns -1 with errno set by openat,
    // and running out of attempts returns -1 as well.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A failed or stopped member leaves nothing behind: neither its new file nor a temporary one.
CopyResult Finish(int dirFd, const Placed& placed, CopyResult result) {
  // placed.written is either the new file itself or the temporary one, so this removes whichever
  // one the member created.
  if (result.failure != arch::Failure::None) unlinkat(dirFd, placed.written.c_str(), 0);
  return result;
}

}  // namespace

CopyResult CommitPlaced(int dirFd, const Placed& placed, const std::string& name) {
  // A new file already sits under its name, so only a temporary one is renamed. If the rename
  // fails, the temporary file is removed and the old file stays.
  if (!placed.replacing || renameat(dirFd, placed.written.c_str(), dirFd, name.c_str()) == 0) return CopyResult{};
  const int err = errno;
  unlinkat(dirFd, placed.written.c_str(), 0);
  return WriteFailure(err);
}

void DiscardPlaced(int dirFd, const Placed& placed) { unlinkat(dirFd, placed.written.c_str(), 0); }

int CreateNew(int dirFd, const std::string& name, const arch::Member& member) {
  return openat(dirFd, name.c_str(), kCreateFlags, member.mode & 0777);
}

CopyResult PlaceFile(MemberData& data, const arch::Member& member, int dirFd, const std::string& name, int newFd,
                     Placed& placed) {
  // A descriptor from CreateNew means the name was free; -1 means something is there, and a
  // temporary file is written instead.
  placed.replacing = newFd < 0;
  placed.written = name;
  const int fd = placed.replacing ? CreateTemp(dirFd, member.mode & 0777, placed.written) : newFd;
  if (fd < 0) return WriteFailure(errno);
  CopyResult result = data.CopyTo(member, fd);
  if (result.failure == arch::Failure::None) {
    // The times are set only after the data is written, because writing would change the
    // modification time again, and only when the copy succeeded.
    const std::time_t when = member.Time();
    const timespec times[2] = {{when, 0}, {when, 0}};
    futimens(fd, times);
  }
  // A failed close can still report a write error, and it counts only when nothing failed before
  // it.
  if (close(fd) != 0 && result.failure == arch::Failure::None) result = WriteFailure(errno);
  return Finish(dirFd, placed, result);
}

CopyResult PlaceLink(MemberData& data, const arch::Member& member, int dirFd, const std::string& name, bool exists,
                     Placed& placed) {
  std::string target;
  CopyResult result = data.ReadSmall(member, target, PATH_MAX);
  if (result.failure != arch::Failure::None) return result;
  // The target must be non-empty and hold no NUL byte, because symlinkat takes it as a C string
  // that would end at the first NUL.
  if (target.empty() || target.size() > PATH_MAX || target.find('\0') != std::string::npos) {
    result.failure = arch::Failure::Damaged;
    result.why = "the link target stored for it is not valid";
    return result;
  }
  placed.replacing = exists;
  // When the name exists, the link is made under a temporary name, which CommitPlaced later
  // renames over the old entry.
  placed.written = exists ? TempName() : name;
  if (symlinkat(target.c_str(), dirFd, placed.written.c_str()) != 0) return WriteFailure(errno);
  const std::time_t when = member.Time();
  const timespec times[2] = {{when, 0}, {when, 0}};
  // AT_SYMLINK_NOFOLLOW sets the times of the link itself, not those of its target.
  utimensat(dirFd, placed.written.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return Finish(dirFd, placed, result);
}

}  // namespace pkunzip
