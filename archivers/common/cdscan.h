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

// libzip refuses a whole archive when one name flagged as UTF-8 holds a control character or
// broken UTF-8, though other programs write such names. In data, a writable private copy of the
// file at path, clears the UTF-8 flag of every such name so that the archive opens (the names
// are then read raw); returns how many flags were cleared.
std::uint64_t ClearRefusedUtf8Flags(const std::string& path, unsigned char* data, std::uint64_t size);

}  // namespace arch
