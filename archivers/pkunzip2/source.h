// Opening the archive named on the command line and choosing the members a command names.
#pragma once

#include "archive.h"
#include "exitcodes.h"
#include "members.h"
#include "select.h"

#include <string>
#include <vector>

namespace pkunzip {

struct OpenedArchive {
  std::string zipFile;
  arch::ArchiveHandle archive;
  std::vector<arch::Member> members;
};

// Opens zipFile (".zip" completed) and reads its members; kOk or the exit code, reported.
int OpenAndLoad(const std::string& zipName, OpenedArchive& opened);

}  // namespace pkunzip
