// A second, raw look at the central directory for what libzip does not expose: the general
// purpose flags (deflate level) and the packed ZIP time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace arch {

struct RawEntry {
  std::uint16_t flags = 0;
  std::uint32_t dosTime = 0;
  std::uint32_t crc = 0;
  std::uint64_t compSize = 0;
};

// Reads the central directory of path; false when it cannot be found or does not hold exactly
// expectedCount entries (the caller then does without).
bool ScanCentralDirectory(const std::string& path, std::uint64_t expectedCount, std::vector<RawEntry>& entries);

}  // namespace arch
