// pkunzip2's banner and search line.
#include "banner.h"

#include "names.h"

#include <cstdio>
#include <zip.h>

namespace pkunzip {

void PrintHeader(const std::string& zipFile) {
  std::printf("pkunzip2 1.0 - ZIP extractor of VESKA (libzip %s)\n", zip_libzip_version());
  std::printf("Extracts ZIP files made by any program; never writes outside the output directory.\n\n");
  // The ZIP file's name goes through DisplayName, so control bytes or broken UTF-8 in it cannot
  // split or shift the header lines.
  std::printf("Searching ZIP: %s\n\n", arch::DisplayName(zipFile).c_str());
}

}  // namespace pkunzip
