// -m: removing the originals once the archive holding them is safely on disk.
#pragma once

#include "plan.h"

#include <vector>

namespace pkzip {

// Deletes the written files, then the directories taken in whole when they are left empty
// (deepest first). False when something could not be removed (each is reported).
bool RemoveOriginals(const std::vector<PlannedItem>& plan);

}  // namespace pkzip
