// Opening and creating directories below the output directory, with a small descriptor cache.
#include "outtree.h"

#include "safepath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pkunzip {

namespace {

constexpr size_t kMaxCachedDirectories = 512;  // with the queued jobs' ones, below the usual 1024 descriptors
constexpr mode_t kDirectoryMode = 0777;  // narrowed by the umask
// O_NOFOLLOW makes the open fail when the name is a symbolic link, and O_DIRECTORY makes it fail
// when the name is not a directory.
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool MakeDirectories(const std::string& path, int& err) {
  // Creates each prefix in turn: for "a/b/c" it makes "a", then "a/b", then "a/b/c". The search
  // starts at 1 so a leading '/' never gives an empty prefix, and EEXIST is accepted at every
  // step.
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), kDirectoryMode) != 0 && errno != EEXIST) {
      err = errno;
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

OpenDirectory::~OpenDirectory() {
  if (fd_ >= 0) close(fd_);
}

bool OutputTree::Open(const std::string& dir, int& err) {
  err = 0;
  const std::string path = dir.empty() ? "." : dir;
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only a missing directory is created and then opened again; if creating it fails, err already
  // holds that error and is not replaced below.
  if (fd < 0 && errno == ENOENT && MakeDirectories(path, err)) fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && err == 0) err = errno;
  if (fd >= 0) root_ = std::make_shared<const OpenDirectory>(fd);
  return fd >= 0;
}

DirectoryRef OutputTree::Directory(const std::vector<std::string>& parts, size_t count, bool create, int& err) {
  if (count == 0) return root_;
  if (cache_.size() > kMaxCachedDirectories) cache_.clear();  // closed once no job holds them
  return Lookup(parts, count, create, err);
}

DirectoryRef OutputTree::Lookup(const std::vector<std::string>& parts, size_t count, bool create, int& err) {
  if (count == 0) return root_;
  const std::string key = JoinParts(parts, count);
  // Each level is cached under its first count parts joined. For "a/b/c", a is opened first, then
  // a/b and a/b/c, each from its parent's descriptor, and later members in a/b reuse the cached
  // one.
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const DirectoryRef parentRef = Lookup(parts, count - 1, create, err);
  if (!parentRef) return nullptr;
  const int parent = parentRef->fd();
  const char* name = parts[count - 1].c_str();
  int fd = openat(parent, name, kDirectoryFlags);
  if (fd < 0 && errno == ENOENT && create) {
    // EEXIST is accepted when something already has the name; the openat after it then fails if
    // that thing is not a directory.
    if (mkdirat(parent, name, kDirectoryMode) != 0 && errno != EEXIST) {
      err = errno;
      return nullptr;
    }
    fd = openat(parent, name, kDirectoryFlags);
  }
  if (fd < 0) {
    err = errno;
    return nullptr;
  }
  DirectoryRef ref = std::make_shared<const OpenDirectory>(fd);
  cache_.emplace(key, ref);
  return ref;
}

}  // namespace pkunzip
