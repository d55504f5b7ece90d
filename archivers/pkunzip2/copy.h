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

CopyResult CopyMemberData(zip_t* za, zip_uint64_t index, int fd);

// Reads a small member whole (the target of a symbolic link), at most limit bytes.
CopyResult ReadSmallMember(zip_t* za, zip_uint64_t index, std::string& data, size_t limit);

bool WriteAll(int fd, const char* data, size_t count);

}  // namespace pkunzip
