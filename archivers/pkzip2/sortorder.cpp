// Sorting the listing with keys computed once per member.
#include "sortorder.h"

#include "names.h"

#include <algorithm>
#include <string>

namespace pkzip {

namespace {

std::string_view Extension(std::string_view path) {
  const std::string_view name = arch::FileNamePart(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

// Text keys: lower-cased for the comparison, the exact path breaking ties between spellings.
std::vector<std::string> TextKeys(const std::vector<arch::Member>& members, SortKey key) {
  std::vector<std::string> keys(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    const std::string& path = members[i].Display();
    keys[i] = key == SortKey::Extension ? arch::AsciiLower(Extension(path)) + '\0' + arch::AsciiLower(path)
                                        : arch::AsciiLower(path);
    keys[i] += '\0';
    keys[i] += path;
  }
  return keys;
}

template <typename Less>
void StableSort(std::vector<size_t>& order, bool reverse, Less less) {
  if (reverse)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(b, a); });
  else
    std::stable_sort(order.begin(), order.end(), less);
}

}  // namespace

void SortMembers(const std::vector<arch::Member>& members, SortKey key, bool reverse, std::vector<size_t>& order) {
  switch (key) {
    case SortKey::Original:
      if (reverse) std::reverse(order.begin(), order.end());
      return;
    case SortKey::Date:
      StableSort(order, reverse, [&](size_t a, size_t b) { return members[a].dosTime < members[b].dosTime; });
      return;
    case SortKey::Size:
      StableSort(order, reverse, [&](size_t a, size_t b) { return members[a].size < members[b].size; });
      return;
    case SortKey::Name: case SortKey::Extension: {
      const std::vector<std::string> keys = TextKeys(members, key);
      StableSort(order, reverse, [&](size_t a, size_t b) { return keys[a] < keys[b]; });
      return;
    }
  }
}

}  // namespace pkzip
