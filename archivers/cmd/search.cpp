// PATH search for cmd.
#include "search.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vskcmd {

namespace {

constexpr const char* kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

// 0 when path is a runnable file, else the reason it is not.
int Runnable(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links; its errno, such as ENOENT or ENOTDIR, is returned unchanged.
  if (stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // A FIFO, device or socket reports EACCES just like a file without execute permission.
  if (!S_ISREG(st.st_mode) || access(path.c_str(), X_OK) != 0) return EACCES;
  return 0;
}

}  // namespace

Found FindProgram(const std::string& name, const char* pathVariable) {
  Found found;
  // A name holding '/', such as "./zip" or "/usr/bin/zip", is checked as given and never searched
  // for.
  if (name.find('/') != std::string::npos) {
    found.error = Runnable(name);
    if (found.error == 0) found.path = name;
    return found;
  }
  const std::string path = pathVariable != nullptr ? pathVariable : kDefaultPath;
  found.error = ENOENT;
  size_t start = 0;
  // "<=" visits the empty entry after a trailing colon. For example, "/bin:" yields "/bin" and
  // then "", and the empty one is skipped.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;
    // No doubled slash is made: both "/usr/bin/" and "/usr/bin" with "zip" give "/usr/bin/zip".
    const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
    const int error = Runnable(candidate);
    if (error == 0) {
      found.path = candidate;
      found.error = 0;
      return found;
    }
    // Once EACCES is seen, a later ENOENT cannot replace it; EISDIR and other errors leave the
    // result unchanged.
    if (error == EACCES) found.error = EACCES;
  }
  return found;
}

}  // namespace vskcmd
