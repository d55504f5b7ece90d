// Reading a member's data through libzip (CRC checked by libzip) into a file descriptor.
#pragma once

#include "archive.h"

#include <string>
#include <zip.h>

namespace pkunzip {

struct CopyResult {
  arch::Failure failure = arch::Failure::None;
  bool writing = false;  // the failure was in writing the output, not in reading the archive
  bool crc = false;      // the data came out whole but with the wrong CRC
  bool stopped = false;  // a stop was requested before the data was written whole
  std::string why;
};

// What a member whose data does not come out at its recorded size is reported with.
inline constexpr const char* kWrongSizeText = "the ZIP file is damaged (a member's data does not have its recorded size)";
// What a member whose local header is not where its directory entry says is reported with.
inline constexpr const char* kMissingHeaderText = "the ZIP file is damaged (a member's local header is missing)";

// Copies the member's data, stopping as soon as it runs past size (its recorded size, which the
// free-space check counted on): the data is then damaged and the output is not to be kept.
CopyResult CopyMemberData(zip_t* za, zip_uint64_t index, zip_uint64_t size, int fd);

// Reads a small member whole (the target of a symbolic link), at most limit bytes.
CopyResult ReadSmallMember(zip_t* za, zip_uint64_t index, std::string& data, size_t limit);

bool WriteAll(int fd, const char* data, size_t count);

}  // namespace pkunzip
