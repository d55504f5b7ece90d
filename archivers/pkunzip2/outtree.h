// The output directory and the directories below it, opened without following symbolic links.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace pkunzip {

class OutputTree {
 public:
  OutputTree() = default;
  ~OutputTree();
  OutputTree(const OutputTree&) = delete;
  OutputTree& operator=(const OutputTree&) = delete;

  // Opens the output directory ("" = the current one), creating it and its parents when missing.
  // The user named it, so it may itself be a symbolic link.
  bool Open(const std::string& dir, int& err);

  // The directory made of the first count parts, below the output directory; missing ones are
  // created when create is set. Every step is opened with O_NOFOLLOW, so a link planted by an
  // earlier member (or already there) can never lead outside. -1 with err on failure.
  int Directory(const std::vector<std::string>& parts, size_t count, bool create, int& err);

 private:
  int root_ = -1;
  std::unordered_map<std::string, int> cache_;
  int Lookup(const std::vector<std::string>& parts, size_t count, bool create, int& err);
  void Forget();
};

}  // namespace pkunzip
