// Opening archives for extraction.
#include "source.h"

#include "names.h"
#include "report.h"
#include "zipname.h"

namespace pkunzip {

int OpenAndLoad(const std::string& zipName, OpenedArchive& opened) {
  opened.zipFile = arch::ResolveZipName(zipName);
  const std::string shown = arch::DisplayName(opened.zipFile);
  std::string why;
  arch::Failure f = arch::OpenArchiveForReading(opened.zipFile, opened.archive, why);
  if (f == arch::Failure::None) f = arch::LoadMembers(opened.archive.Get(), opened.zipFile, opened.members, why);
  if (f == arch::Failure::None) return kOk;
  arch::Report("cannot read " + shown, why);
  return ExitFor(f);
}

}  // namespace pkunzip
