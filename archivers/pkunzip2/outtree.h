// The output directory and the directories below it, opened without following symbolic links.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pkunzip {

// An open directory, closed when its last holder lets go: the cache may forget it while a file is
// still being written into it on another thread.
class OpenDirectory {
 public:
  explicit OpenDirectory(int fd) : fd_(fd) {}
  ~OpenDirectory();
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};
using DirectoryRef = std::shared_ptr<const OpenDirectory>;

class OutputTree {
 public:
  OutputTree() = default;
  OutputTree(const OutputTree&) = delete;
  OutputTree& operator=(const OutputTree&) = delete;

  // Opens the output directory ("" = the current one), creating it and its parents when missing.
  // The user named it, so it may itself be a symbolic link.
  bool Open(const std::string& dir, int& err);

  // The directory made of the first count parts, below the output directory; missing ones are
  // created when create is set. Every step is opened with O_NOFOLLOW, so a link planted by an
  // earlier member (or already there) can never lead outside. Null with err on failure.
  DirectoryRef Directory(const std::vector<std::string>& parts, size_t count, bool create, int& err);

 private:
  DirectoryRef root_;
  std::unordered_map<std::string, DirectoryRef> cache_;
  DirectoryRef Lookup(const std::vector<std::string>& parts, size_t count, bool create, int& err);
};

}  // namespace pkunzip
