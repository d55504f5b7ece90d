// Stripping member paths down to what may be created inside the output directory.
#include "safepath.h"

#include "names.h"

namespace pkunzip {

namespace {

// A drive is exactly one ASCII letter followed by a colon, such as "C:" or "z:"; anything longer,
// like "C:x", is an ordinary name.
bool IsDrive(std::string_view part) {
  return part.size() == 2 && part[1] == ':' && ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

SafePath MakeSafePath(std::string_view memberName, bool keepDirectories) {
  SafePath safe;
  safe.changed = !memberName.empty() && arch::IsSeparator(memberName[0]);
  size_t start = 0;
  bool first = true;
  // Using <= also visits the empty part after a trailing separator; empty parts are skipped. A
  // ".." is dropped without removing the part before it, so "a/../b" gives "a/b" with changed set.
  while (start <= memberName.size()) {
    size_t end = start;
    while (end < memberName.size() && !arch::IsSeparator(memberName[end])) ++end;
    const std::string_view part = memberName.substr(start, end - start);
    const bool drive = first && IsDrive(part);
    first = false;
    if (part == ".." || drive) safe.changed = true;
    if (!part.empty() && part != "." && part != ".." && !drive) safe.parts.emplace_back(part);
    start = end + 1;
  }
  const bool directory = !memberName.empty() && arch::IsSeparator(memberName.back());
  // A directory member, or a name with no parts left, yields nothing; otherwise only the last part
  // is kept, so "x/y/f.txt" gives "f.txt".
  if (!keepDirectories) {
    if (directory || safe.parts.empty()) safe.parts.clear();
    else safe.parts.erase(safe.parts.begin(), safe.parts.end() - 1);
  }
  return safe;
}

// Joins the first count parts with '/'; a count above parts.size() is clamped.
std::string JoinParts(const std::vector<std::string>& parts, size_t count) {
  std::string joined;
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i > 0) joined += '/';
    joined += parts[i];
  }
  return joined;
}

}  // namespace pkunzip
