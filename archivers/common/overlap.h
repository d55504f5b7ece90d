// Whether members share bytes: archives whose directory points several members at the same data
// (or into the directory itself) expand far beyond their size and are refused as damaged.
#pragma once

#include "cdscan.h"

#include <cstdint>
#include <vector>

namespace arch {

// A member's local header and compressed data, as its directory entry places them.
struct MemberExtent {
  std::uint64_t localOffset = 0, compSize = 0;
};

enum class Overlap { None, Members, Directory };

// Sorts extents by offset and finds the first pair that overlaps, or an extent that overlaps the
// directory bytes [directoryStart, directoryStart + directorySize). A member whose local header
// cannot be read where its entry says, or whose data runs past the end of the file, is left out:
// reading it fails on its own, with its own message.
Overlap FindOverlap(Bytes file, const std::vector<MemberExtent>& extents, std::uint64_t directoryStart,
                    std::uint64_t directorySize);

// The words a refusal uses for an overlap.
const char* OverlapText(Overlap overlap);

}  // namespace arch
