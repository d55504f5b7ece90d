// Planning an add: new, newer, duplicate.
#include "plan.h"

#include "ziptime.h"

#include <unordered_map>

namespace pkzip {

namespace {

// When the member's time cannot be read, the file counts as newer and is taken in. Both times are
// compared after conversion to DOS time, so two mtimes inside one two-second step compare equal.
bool FileIsNewer(zip_t* za, zip_int64_t index, const Candidate& file) {
  zip_stat_t st;
  if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0 || (st.valid & ZIP_STAT_MTIME) == 0) return true;
  return arch::DosTimeFromUnix(file.st.st_mtime) > arch::DosTimeFromUnix(st.mtime);
}

// Freshen takes only files with a member that is older, and Update also takes files with no
// member. Any other action takes every file.
bool WantFile(zip_t* za, Action action, zip_int64_t existing, const Candidate& file) {
  switch (action) {
    case Action::Freshen: return existing >= 0 && FileIsNewer(za, existing, file);
    case Action::Update: return existing < 0 || FileIsNewer(za, existing, file);
    default: return true;
  }
}

}  // namespace

void PlanItems(zip_t* za, Action action, const std::vector<Candidate>& items, std::vector<PlannedItem>& plan,
               std::vector<Problem>& problems) {
  // The map keys are views into the items' storedName strings, so items must not change while
  // planning.
  std::unordered_map<std::string_view, const Candidate*> taken;
  taken.reserve(items.size());
  for (const Candidate& item : items) {
    auto [it, fresh] = taken.emplace(item.storedName, &item);
    if (!fresh) {
      // A second directory with a taken name is dropped silently, as is the same disk path named
      // twice. A different file with that name is reported.
      if (!item.directory && it->second->diskPath != item.diskPath)
        problems.push_back({item.diskPath, "not added: " + it->second->diskPath + " has the same name in the ZIP file"});
      continue;
    }
    const zip_int64_t existing = zip_name_locate(za, item.storedName.c_str(), 0);
    if (item.directory) {
      // Directories are never planned on freshen. One already in the archive gets write false,
      // which keeps it known to -m without rewriting it.
      if (action != Action::Freshen) plan.push_back({&item, existing, existing < 0});
      continue;
    }
    if (WantFile(za, action, existing, item)) plan.push_back({&item, existing, true});
  }
}

}  // namespace pkzip
