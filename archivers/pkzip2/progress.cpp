// pkzip2's progress line before the commit.
#include "progress.h"

#include <cstdio>

namespace pkzip {

void PrintWriting() {
  std::printf("Writing the ZIP file ...\n");
  std::fflush(stdout);
}

}  // namespace pkzip
