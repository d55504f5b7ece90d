// The relative path extraction may use for a member: no absolute path, no drive, no "..".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pkunzip {

struct SafePath {
  std::vector<std::string> parts;  // empty: nothing to create
  bool changed = false;            // a root, drive or ".." was stripped
};

// '/' and '\' both separate. Without keepDirectories only the file name is kept.
SafePath MakeSafePath(std::string_view memberName, bool keepDirectories);

std::string JoinParts(const std::vector<std::string>& parts, size_t count);

}  // namespace pkunzip
