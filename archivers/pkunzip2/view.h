// pkunzip2 -c: members to standard output after exactly seven header lines.
#pragma once

#include "request.h"

namespace pkunzip {

int ViewMembers(const Request& request);

}  // namespace pkunzip
