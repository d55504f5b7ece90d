// Which file a ZIP file name on the command line means.
#pragma once

#include <string>

namespace arch {

// The name as given when that file exists or its last component has an extension; otherwise the
// name with ".zip" appended, as VESKA completes names and as users of these tools expect.
std::string ResolveZipName(const std::string& name);

}  // namespace arch
