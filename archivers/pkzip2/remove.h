// pkzip2 -d: deleting members.
#pragma once

#include "request.h"

namespace pkzip {

int DeleteMembers(const Request& request);

}  // namespace pkzip
