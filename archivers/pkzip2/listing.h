// pkzip2 -v: the verbose listing in its fixed column layout.
#pragma once

#include "request.h"

namespace pkzip {

int ListArchive(const Request& request);

}  // namespace pkzip
