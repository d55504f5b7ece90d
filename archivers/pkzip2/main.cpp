// pkzip2: lists, adds to, freshens, updates and deletes from ZIP files.
#include "add.h"
#include "banner.h"
#include "exitcodes.h"
#include "listing.h"
#include "remove.h"
#include "report.h"
#include "request.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

namespace {

int Run(int argc, char** argv) {
  pkzip::Request request;
  // The banner comes before parsing, so it is shown even when the command line is refused.
  pkzip::PrintBanner();
  if (!pkzip::ReadRequest(argc, argv, request)) return pkzip::kBadParameters;
  if (request.help) {
    pkzip::PrintPkzipUsage();
    return pkzip::kOk;
  }
  switch (request.action) {
    case pkzip::Action::List: return pkzip::ListArchive(request);
    case pkzip::Action::Delete: return pkzip::DeleteMembers(request);
    // Add, Freshen and Update all go here. ReadRequest has already turned a missing action into
    // Add.
    default: return pkzip::AddFiles(request);
  }
}

int Finish(int code) {
  // A failed flush changes the exit code only when the run had succeeded, so an earlier error code
  // wins.
  if (!arch::FlushOutput() && code == pkzip::kOk) {
    arch::Report("cannot write the output", arch::SystemText(errno));
    code = pkzip::kDiskFull;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  arch::StartProgram("pkzip2");
  try {
    return Finish(Run(argc, argv));
  } catch (const std::bad_alloc&) {
    arch::Report("out of memory", "insufficient memory");
    return Finish(pkzip::kNoMemory);
  } catch (const std::exception& e) {
    arch::Report("internal error", e.what());
    return Finish(pkzip::kZipError);
  }
}
