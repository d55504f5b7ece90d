// Wildcard matching and the literal-path index.
#include "match.h"

#include "names.h"

#include <algorithm>
#include <utility>

namespace arch {

namespace {

constexpr std::string_view kDosAllFiles = "*.*";

// A separator in the pattern matches either separator in the text, so "a\b" matches "a/b"; other
// characters are compared after ASCII lower-casing.
bool SameChar(char patternChar, char textChar) {
  if (IsSeparator(patternChar) && IsSeparator(textChar)) return true;
  return AsciiLower(patternChar) == AsciiLower(textChar);
}

// A '?' stands for one character, so it takes a whole UTF-8 sequence.
size_t CharacterLength(std::string_view text, size_t i) {
  size_t length = 1;
  while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
  // A lead byte of 0xC0 or above takes the continuation bytes that follow it; any other byte,
  // including a stray continuation byte, counts alone. Example: C3 A9 gives 2.
  return static_cast<unsigned char>(text[i]) >= 0xC0 ? length : 1;
}

}  // namespace

// Greedy matching that only ever backtracks to the last '*': linear for the usual patterns.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
  // starPattern and starText remember the last '*' and where its match began; on a mismatch that
  // star takes one more character and matching restarts just after it. Example: "*.txt" on
  // "a.b.txt" first tries the '.' at 1, fails at 'b', and succeeds once the star has taken "a.b".
  size_t p = 0, t = 0;
  size_t starPattern = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starText = t;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      t += CharacterLength(text, t);
    } else if (p < pattern.size() && SameChar(pattern[p], text[t])) {
      ++p;
      ++t;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      starText += CharacterLength(text, starText);
      t = starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match an empty rest, so "abc*" matches "abc".
  return p == pattern.size();
}

Pattern::Pattern(std::string_view text) : text_(text), wholePath_(false) {
  for (char c : text_) wholePath_ = wholePath_ || IsSeparator(c);
  const std::string_view last = FileNamePart(text_);
  if (last == kDosAllFiles) text_.resize(text_.size() - kDosAllFiles.size() + 1);  // "dir/*.*" -> "dir/*"
}

bool Pattern::Matches(std::string_view path) const {
  return WildcardMatch(text_, wholePath_ ? path : FileNamePart(path));
}

LiteralIndex::LiteralIndex(MemberNames names) : names_(std::move(names)) {
  exact_.reserve(names_.stored.size());
  // Duplicate stored names all go into the multimap, so Find returns every copy.
  for (size_t i = 0; i < names_.stored.size(); ++i) exact_.emplace(names_.stored[i], i);
}

void LiteralIndex::BuildFolded() const {
  std::vector<size_t> owners;
  foldedKeys_.reserve(names_.stored.size());
  owners.reserve(names_.stored.size());
  for (size_t i = 0; i < names_.stored.size(); ++i) {
    foldedKeys_.push_back(AsciiLower(names_.stored[i]));
    owners.push_back(i);
    // A printed name equal to the stored one adds no second key.
    if (names_.shown[i] == names_.stored[i]) continue;
    foldedKeys_.push_back(AsciiLower(names_.shown[i]));
    owners.push_back(i);
  }
  // Keys are viewed only now that the vector holding them no longer grows.
  folded_.reserve(foldedKeys_.size());
  for (size_t k = 0; k < foldedKeys_.size(); ++k) folded_.emplace(foldedKeys_[k], owners[k]);
  foldedBuilt_ = true;
}

std::vector<size_t> LiteralIndex::Find(std::string_view path) const {
  std::vector<size_t> found;
  auto [first, last] = exact_.equal_range(path);
  for (auto it = first; it != last; ++it) found.push_back(it->second);
  if (found.empty()) {
    // The folded index is built lazily inside a const method, hence the mutable members; lookups
    // that all hit a stored name never pay for it.
    if (!foldedBuilt_) BuildFolded();
    auto [foldedFirst, foldedLast] = folded_.equal_range(AsciiLower(path));
    for (auto it = foldedFirst; it != foldedLast; ++it) found.push_back(it->second);
  }
  // Indices follow archive order, so sorting gives archive order; unique drops a member reached
  // through two keys.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace arch
