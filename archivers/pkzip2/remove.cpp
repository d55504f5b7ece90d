// Deleting members by pattern or by the literal paths of a list file.
#include "remove.h"

#include "commit.h"
#include "exitcodes.h"
#include "members.h"
#include "names.h"
#include "progress.h"
#include "report.h"
#include "stop.h"
#include "select.h"
#include "zipname.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace pkzip {

namespace {

// Prints the message and maps the failure kind to the exit code.
int Fail(const std::string& what, arch::Failure failure, const std::string& why) {
  arch::Report(what, why);
  return ExitFor(failure);
}

}  // namespace

int DeleteMembers(const Request& request) {
  // Stop signals are caught before anything else, so a stop at any later step ends with the
  // archive as it was.
  arch::CatchStopSignals();
  const std::string zipFile = arch::ResolveZipName(request.zipFile);
  const std::string shown = arch::DisplayName(zipFile);
  arch::NameList names;
  std::string listFile;
  if (!arch::ReadNameArguments(request.names, names, listFile)) {
    arch::Report("cannot read the list file " + arch::DisplayName(listFile), arch::SystemText(errno));
    return kBadFileName;
  }
  struct stat st {};
  // Checking the file first gives a missing ZIP file its own "no such ZIP file" message and the
  // NotFound exit code.
  if (stat(zipFile.c_str(), &st) != 0) return Fail("cannot delete from " + shown, arch::Failure::NotFound, "no such ZIP file");
  arch::ArchiveHandle archive;
  std::string why;
  if (arch::Failure f = arch::OpenArchive(zipFile, 0, archive.Get(), why); f != arch::Failure::None)
    return Fail("cannot open " + shown, f, why);
  std::vector<arch::Member> members;
  if (arch::Failure f = arch::LoadMembers(archive.Get(), zipFile, members, why); f != arch::Failure::None)
    return Fail("cannot read " + shown, f, why);
  // The selection's chosen flags run parallel to members. Names come from the loaded members so
  // patterns and list-file paths match the stored and printed names.
  const arch::Selection selection = arch::SelectMembers(arch::NamesOf(members), names);
  arch::ReportUnselected(selection, shown);
  // When nothing matched, the archive is neither checked for writing nor touched.
  if (selection.count == 0) {
    arch::Report("no members found to delete", "nothing was changed in " + shown);
    return kNothingFound;
  }
  // Writability is checked before any member is marked, so a read-only archive fails with nothing
  // done.
  if (arch::Failure f = CheckWritable(zipFile, true, why); f != arch::Failure::None)
    return Fail("cannot change " + shown, f, why);

  std::printf("Updating ZIP: %s\n", shown.c_str());
  for (size_t i = 0; i < members.size(); ++i) {
    if (!selection.chosen[i]) continue;
    // zip_delete only marks the entry in libzip. The file on disk is rewritten only by
    // CommitArchive, so returning here leaves it unchanged.
    if (zip_delete(archive.Get(), members[i].index) != 0)
      return Fail("cannot delete " + members[i].Display(), arch::ClassifyZipError(zip_get_error(archive.Get()), false),
                  arch::ZipErrorText(zip_get_error(archive.Get())));
    arch::PrintProgress("deleting", members[i].Display());
  }
  PrintWriting();
  // A stop is reported apart from other failures and gets its own exit code.
  if (arch::Failure f = CommitArchive(archive, why); f == arch::Failure::Stopped) {
    arch::Report("stopped", shown + " is unchanged");
    return arch::kStoppedExit;
  } else if (f != arch::Failure::None) {
    return Fail("cannot write " + shown + " (it is unchanged)", f, why);
  }
  // When every member is deleted, libzip removes the archive file on close rather than writing an
  // empty one.
  if (selection.count == members.size()) std::printf("No members are left: %s was removed.\n", shown.c_str());
  // Deletion still happens, but an ambiguous name turns the exit code into kBadFileName.
  return selection.ambiguous.empty() ? kOk : kBadFileName;
}

}  // namespace pkzip
