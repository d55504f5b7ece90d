// Sorting the listing, comparing names in place rather than through keys built per member.
#include "sortorder.h"

#include "names.h"

#include <algorithm>

namespace pkzip {

namespace {

// Takes the text after the last dot of the file-name part. "a.tar.gz" gives "gz", and
// "dir.d/readme" gives an empty extension, which sorts before any other.
std::string_view Extension(std::string_view path) {
  const std::string_view name = arch::FileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// Byte order of the ASCII-lowered texts; a text that is a prefix of the other comes first.
int CompareFolded(std::string_view a, std::string_view b) {
  // Lowered bytes compare first: "ABC" against "abd" stops at 'c' < 'd' and gives -1. "ab" against
  // "abc" runs out and the shorter comes first.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(arch::AsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(arch::AsciiLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool NameLess(std::string_view a, std::string_view b) {
  const int folded = CompareFolded(a, b);
  // Names equal without case are ordered exactly. "README" comes before "Readme" because 'E'
  // (0x45) is below 'e'.
  return folded != 0 ? folded < 0 : a < b;
}

bool ExtensionLess(std::string_view a, std::string_view b) {
  const int folded = CompareFolded(Extension(a), Extension(b));
  // Equal extensions fall back to the full name order, so the result is total and repeatable.
  return folded != 0 ? folded < 0 : NameLess(a, b);
}

template <typename Less>
void StableSort(std::vector<size_t>& order, bool reverse, Less less) {
  // Reversing swaps the comparison rather than the result. Equal keys therefore stay in archive
  // order when reversed.
  if (reverse)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(b, a); });
  else
    std::stable_sort(order.begin(), order.end(), less);
}

}  // namespace

void SortMembers(const RowTable& table, SortKey key, bool reverse, std::vector<size_t>& order) {
  switch (key) {
    case SortKey::Original:
      // Original order needs no comparison. Reversing the positions is the whole sort.
      if (reverse) std::reverse(order.begin(), order.end());
      return;
    case SortKey::Date:
      // Members are compared by their raw stored DOS time value.
      StableSort(order, reverse, [&](size_t a, size_t b) { return table.Row(a).dosTime < table.Row(b).dosTime; });
      return;
    case SortKey::Size:
      StableSort(order, reverse, [&](size_t a, size_t b) { return table.Row(a).size < table.Row(b).size; });
      return;
    case SortKey::Name:
      // Names compare by the printed path, the same text the listing shows.
      StableSort(order, reverse, [&](size_t a, size_t b) { return NameLess(table.Shown(a), table.Shown(b)); });
      return;
    case SortKey::Extension:
      StableSort(order, reverse, [&](size_t a, size_t b) { return ExtensionLess(table.Shown(a), table.Shown(b)); });
      return;
  }
}

}  // namespace pkzip
