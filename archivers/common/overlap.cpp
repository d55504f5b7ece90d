// Finding members whose bytes overlap each other or the central directory, in O(n log n).
#include "overlap.h"

#include <algorithm>

namespace arch {

namespace {

struct Range {
  std::uint64_t start = 0, end = 0;
};

bool Intersect(const Range& a, const Range& b) { return a.start < b.end && b.start < a.end; }

}  // namespace

Overlap FindOverlap(Bytes file, const std::vector<MemberExtent>& extents, std::uint64_t directoryStart,
                    std::uint64_t directorySize) {
  // Taking the smaller of the size and the room left below 2^64 keeps the end from wrapping: a
  // start of 2^64-10 with size 100 ends at 2^64-1, not at 89.
  const Range directory{directoryStart, directoryStart + std::min(directorySize, ~directoryStart)};
  std::vector<Range> ranges;
  ranges.reserve(extents.size());
  for (const MemberExtent& extent : extents) {
    Bytes data;
    if (LocateMemberData(file, extent.localOffset, extent.compSize, data) != DataPlace::Found) continue;
    // The range runs from the local header to the end of the data LocateMemberData found, so both
    // header and data count.
    const Range range{extent.localOffset, static_cast<std::uint64_t>(data.data() - file.data()) + data.size()};
    if (Intersect(range, directory)) return Overlap::Directory;
    ranges.push_back(range);
  }
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
  std::uint64_t reached = 0;  // the furthest end of the ranges before
  for (const Range& range : ranges) {
    // After sorting by start, a range that begins before the furthest end of the earlier ranges
    // overlaps one of them: [0,50) then [40,60) stops here because 40 < 50.
    if (range.start < reached) return Overlap::Members;
    reached = std::max(reached, range.end);
  }
  return Overlap::None;
}

const char* OverlapText(Overlap overlap) {
  switch (overlap) {
    case Overlap::None: break;
    case Overlap::Members: return "the ZIP file is damaged (members overlap each other)";
    case Overlap::Directory: return "the ZIP file is damaged (a member overlaps the central directory)";
  }
  return "";
}

}  // namespace arch
