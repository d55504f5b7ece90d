// The orders of the verbose listing: original, name, extension, date, size, each reversible.
#pragma once

#include "request.h"
#include "rowtable.h"

#include <vector>

namespace pkzip {

// Sorts the positions (into table) stably: equal keys keep the archive's order, also reversed.
// Names compare without regard to ASCII case first, then exactly.
void SortMembers(const RowTable& table, SortKey key, bool reverse, std::vector<size_t>& order);

}  // namespace pkzip
