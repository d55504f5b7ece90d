// pkzip2 -a, -f, -u and their -m forms.
#pragma once

#include "request.h"

namespace pkzip {

int AddFiles(const Request& request);

}  // namespace pkzip
