// Which members a name selects: wildcard patterns typed by the user, literal paths from list files.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace arch {

// '*' any run of characters, '?' one character; ASCII case and '\' against '/' do not matter.
bool WildcardMatch(std::string_view pattern, std::string_view text);

// A name typed on a command line. With a separator it matches the whole member path, without one
// the file-name part; "*.*" matches every name, as the DOS habit expects.
class Pattern {
 public:
  explicit Pattern(std::string_view text);
  bool Matches(std::string_view path) const;

 private:
  std::string text_;
  bool wholePath_;
};

// Finds members by their literal path as listed: the exact path first, otherwise every member
// equal to it without regard to ASCII case (a lower-cased listing gives lower-cased list files).
class LiteralIndex {
 public:
  explicit LiteralIndex(const std::vector<std::string_view>& paths);
  std::vector<size_t> Find(std::string_view path) const;

 private:
  const std::vector<std::string_view>& paths_;
  std::unordered_multimap<std::string_view, size_t> exact_;
  mutable std::vector<std::string> lowered_;
  mutable std::unordered_multimap<std::string_view, size_t> folded_;
  mutable bool foldedBuilt_ = false;
  void BuildFolded() const;
};

}  // namespace arch
