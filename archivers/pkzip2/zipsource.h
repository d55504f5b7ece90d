// A libzip source that hands over a file compressed beforehand (or stored), with its attributes.
#pragma once

#include "compress.h"

#include <string>
#include <sys/stat.h>
#include <zip.h>

namespace pkzip {

struct SourceFacts {
  const Packed* packed;     // must outlive the archive's commit
  std::string diskPath;     // read again for data stored from disk
  struct stat st;           // mode and time of the file
  std::uint16_t deflateFlags;
};

zip_source_t* MakePackedSource(zip_t* za, const SourceFacts& facts);

}  // namespace pkzip
