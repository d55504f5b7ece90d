// Safe creation of extracted files and links.
#include "place.h"

#include "report.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pkunzip {

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr int kTempAttempts = 100;

CopyResult WriteFailure(int err) {
  CopyResult result;
  result.writing = true;
  result.failure = arch::ClassifySystemError(err, true);
  result.why = arch::SystemText(err);
  return result;
}

std::string TempName() {
  static unsigned counter = 0;
  static const long pid = static_cast<long>(getpid());
  char name[64];
  std::snprintf(name, sizeof name, ".vsk%ld.%u.tmp", pid, counter++);
  return name;
}

int CreateTemp(int dirFd, mode_t mode, std::string& temp) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = TempName();
    const int fd = openat(dirFd, temp.c_str(), kCreateFlags, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

CopyResult Finish(int dirFd, const std::string& written, const std::string& name, bool replacing, CopyResult result) {
  if (result.failure != arch::Failure::None) {
    unlinkat(dirFd, written.c_str(), 0);
    return result;
  }
  if (replacing && renameat(dirFd, written.c_str(), dirFd, name.c_str()) != 0) {
    const int err = errno;
    unlinkat(dirFd, written.c_str(), 0);
    return WriteFailure(err);
  }
  return result;
}

}  // namespace

int CreateNew(int dirFd, const std::string& name, const arch::Member& member) {
  return openat(dirFd, name.c_str(), kCreateFlags, member.mode & 0777);
}

CopyResult PlaceFile(zip_t* za, const arch::Member& member, int dirFd, const std::string& name, int newFd) {
  const bool replacing = newFd < 0;
  std::string written = name;
  const int fd = replacing ? CreateTemp(dirFd, member.mode & 0777, written) : newFd;
  if (fd < 0) return WriteFailure(errno);
  CopyResult result = CopyMemberData(za, member.index, fd);
  if (result.failure == arch::Failure::None) {
    const timespec times[2] = {{member.mtime, 0}, {member.mtime, 0}};
    futimens(fd, times);
  }
  if (close(fd) != 0 && result.failure == arch::Failure::None) result = WriteFailure(errno);
  return Finish(dirFd, written, name, replacing, result);
}

CopyResult PlaceLink(zip_t* za, const arch::Member& member, int dirFd, const std::string& name, bool exists) {
  std::string target;
  CopyResult result = ReadSmallMember(za, member.index, target, PATH_MAX);
  if (result.failure != arch::Failure::None) return result;
  if (target.empty() || target.size() > PATH_MAX || target.find('\0') != std::string::npos) {
    result.failure = arch::Failure::Damaged;
    result.why = "the link target stored for it is not valid";
    return result;
  }
  std::string written = exists ? TempName() : name;
  if (symlinkat(target.c_str(), dirFd, written.c_str()) != 0) return WriteFailure(errno);
  const timespec times[2] = {{member.mtime, 0}, {member.mtime, 0}};
  utimensat(dirFd, written.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return Finish(dirFd, written, name, exists, result);
}

}  // namespace pkunzip
