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

// The names of an archive's members, one entry per member in archive order: as stored (UTF-8)
// and as the listing prints them (Member::Display). The views point into the members, which
// must outlive every use.
struct MemberNames {
  std::vector<std::string_view> stored;
  std::vector<std::string_view> shown;
};

// Finds members by a literal path (a list-file line, the name after -c), which selects one member:
// the one stored under exactly that name, else the one equal to it without regard to ASCII case or
// as printed (a lower-cased listing gives lower-cased list files, and a control character prints
// as '?'). Find returns the members of the step that decided, in archive order: none, the one
// member selected, or several that qualify alike (an ambiguous name, duplicate entries included).
class LiteralIndex {
 public:
  explicit LiteralIndex(MemberNames names);
  std::vector<size_t> Find(std::string_view path) const;

 private:
  MemberNames names_;
  std::unordered_multimap<std::string_view, size_t> exact_;
  // Built at the first name not found as stored: the folded stored names, plus the folded printed
  // names that differ from the stored ones.
  mutable std::vector<std::string> foldedKeys_;
  mutable std::unordered_multimap<std::string_view, size_t> folded_;
  mutable bool foldedBuilt_ = false;
  void BuildFolded() const;
};

}  // namespace arch
