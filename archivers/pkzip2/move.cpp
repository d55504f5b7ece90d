// Deleting moved files and emptied directories.
#include "move.h"

#include "names.h"
#include "report.h"

#include <cerrno>
#include <unistd.h>

namespace pkzip {

bool RemoveOriginals(const std::vector<PlannedItem>& plan) {
  bool ok = true;
  for (const PlannedItem& item : plan) {
    // Files come first. Items with write false are directories already in the archive, and only
    // the second loop looks at them.
    if (item.file->directory || !item.write) continue;
    if (unlink(item.file->diskPath.c_str()) != 0) {
      arch::Report("cannot delete " + arch::DisplayName(item.file->diskPath), arch::SystemText(errno));
      ok = false;
    }
  }
  // Walking the plan backwards tries contents before the directories that came earlier in it. A
  // parent then still holding files is simply left.
  for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
    if (!it->file->directory || !it->file->fromTree) continue;
    // A directory still holding files not taken in (reported as ENOTEMPTY or EEXIST), or one
    // already gone, is not a failure.
    if (rmdir(it->file->diskPath.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT) {
      arch::Report("cannot delete the directory " + arch::DisplayName(it->file->diskPath), arch::SystemText(errno));
      ok = false;
    }
  }
  return ok;
}

}  // namespace pkzip
