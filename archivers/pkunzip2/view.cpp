// Writing members to standard output. The header (banner, notice, blank, "Searching ZIP: ...",
// blank, "Extracting: <member>", blank) comes first, always, even when the member is missing;
// nothing on standard error may come between it and the data.
#include "view.h"

#include "banner.h"
#include "copy.h"
#include "names.h"
#include "report.h"
#include "select.h"
#include "source.h"
#include "zipname.h"

#include <cstdio>
#include <unistd.h>

namespace pkunzip {

namespace {

// These are the last two of the seven header lines: the Extracting line and a blank line.
void PrintExtracting(const std::string& name) { std::printf("Extracting: %s\n\n", arch::DisplayName(name).c_str()); }

// Directories write nothing and count as success. An encrypted member is reported and skipped with
// a warning.
int WriteMember(MemberData& data, const arch::Member& m) {
  if (m.directory) return kOk;
  if (m.encrypted) {
    arch::Report(m.Display(), "cannot show it: it is encrypted (passwords are not supported)");
    return kWarning;
  }
  // Buffered standard output must reach the descriptor before CopyTo writes to STDOUT_FILENO, or
  // the data could come out ahead of the header. A failed flush counts as a full disk.
  if (!arch::FlushOutput()) return kDiskFull;
  const CopyResult r = data.CopyTo(m, STDOUT_FILENO);
  if (r.failure == arch::Failure::None) return kOk;
  // On a CRC error the data has already been written, so the result is only a warning and r.why is
  // not shown.
  arch::Report(m.Display(), r.crc ? "CRC error: the data shown is damaged" : (r.writing ? "cannot write it: " : "cannot read it: ") + r.why);
  return r.crc ? kWarning : ExitFor(r.failure);
}

int ShowNamed(OpenedArchive& opened, MemberData& data, const std::vector<std::string>& names, Outcome& outcome) {
  const arch::LiteralIndex index(arch::NamesOf(opened.members));
  const std::string zipShown = arch::DisplayName(opened.zipFile);
  size_t unshown = 0;  // names that found no member or several
  for (size_t n = 0; n < names.size(); ++n) {
    // ViewMembers has already printed the Extracting line for the first name before opening the
    // archive, so only later names print theirs here.
    if (n > 0) PrintExtracting(names[n]);
    const std::vector<size_t> found = index.Find(names[n]);
    if (found.size() == 1) {
      outcome.Note(WriteMember(data, opened.members[found.front()]));
      continue;
    }
    if (found.empty()) arch::ReportUnmatched(names[n], zipShown);
    else arch::ReportAmbiguous(names[n], found.size(), zipShown);
    ++unshown;
  }
  // With every name unshown the result is kNothingFound, otherwise a warning. For example, 3 names
  // with 1 missing give kWarning.
  if (unshown > 0) outcome.Note(unshown == names.size() ? kNothingFound : kWarning);
  return outcome.Code();
}

}  // namespace

int ViewMembers(const Request& request) {
  PrintHeader(arch::ResolveZipName(request.zipFile));
  // Both are printed before the archive is opened, so the header is complete even when opening
  // fails.
  if (!request.names.empty()) PrintExtracting(request.names.front());
  OpenedArchive opened;
  if (int code = OpenAndLoad(request.zipFile, opened); code != kOk) return code;
  Outcome outcome;
  Inflater inflater;
  MemberData data(opened, inflater);
  if (!request.names.empty()) return ShowNamed(opened, data, request.names, outcome);
  // Without names, every non-directory member is shown in archive order, each preceded by its own
  // Extracting line.
  for (const arch::Member& m : opened.members) {
    if (m.directory) continue;
    PrintExtracting(m.Display());
    outcome.Note(WriteMember(data, m));
  }
  return outcome.Code();
}

}  // namespace pkunzip
