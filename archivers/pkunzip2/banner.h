// The header lines pkunzip2 prints before anything else.
#pragma once

#include <string>

namespace pkunzip {

// Banner, notice, blank, "Searching ZIP: <zip>", blank: the first five of the seven lines that
// come before a member's bytes with -c.
void PrintHeader(const std::string& zipFile);

}  // namespace pkunzip
