// Which collected files an add, freshen or update takes in, given what the archive holds.
#pragma once

#include "collect.h"
#include "request.h"

#include <vector>
#include <zip.h>

namespace pkzip {

struct PlannedItem {
  const Candidate* file;
  zip_int64_t existing;  // index of the member it replaces, or -1
  bool write;            // false: a directory already in the archive (only -m needs to know it)
};

// Freshen and update compare at the archive's two-second resolution in local time. A stored name
// met a second time is a problem (the first file keeps it), never a silent replacement.
void PlanItems(zip_t* za, Action action, const std::vector<Candidate>& items, std::vector<PlannedItem>& plan,
               std::vector<Problem>& problems);

}  // namespace pkzip
