// pkzip2's banner.
#include "banner.h"

#include <cstdio>
#include <zip.h>

namespace pkzip {

// Prints the banner with the version libzip reports, followed by a blank line.
void PrintBanner() {
  std::printf("pkzip2 1.0 - ZIP archiver of VESKA (libzip %s)\n\n", zip_libzip_version());
}

}  // namespace pkzip
