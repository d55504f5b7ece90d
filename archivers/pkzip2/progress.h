// What pkzip2 prints while it changes an archive, besides the member lines (report.h).
#pragma once

namespace pkzip {

// The line printed when the archive itself starts to be written: "Writing the ZIP file ...".
void PrintWriting();

}  // namespace pkzip
