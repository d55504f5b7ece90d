// pkunzip2 without -c: extracting members into the output directory.
#pragma once

#include "request.h"

namespace pkunzip {

int ExtractMembers(const Request& request);

}  // namespace pkunzip
