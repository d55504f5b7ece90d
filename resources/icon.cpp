// The program's icon (resource 1), drawn in veska.xpm; the build also turns it into veska.png.
#include "pmres.h"
#include "resources.h"

namespace {
#include "veska.xpm"
}  // namespace

const ICONDEF ProgramIcon = {veska_xpm};
