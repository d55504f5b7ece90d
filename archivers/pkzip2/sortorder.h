// The orders of the verbose listing: original, name, extension, date, size, each reversible.
#pragma once

#include "members.h"
#include "request.h"

#include <vector>

namespace pkzip {

// Sorts the positions (into members) stably: equal keys keep the archive's order, also reversed.
void SortMembers(const std::vector<arch::Member>& members, SortKey key, bool reverse, std::vector<size_t>& order);

}  // namespace pkzip
