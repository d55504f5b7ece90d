// pkunzip2: extracts members of ZIP files, to disk or to standard output.
#include "exitcodes.h"
#include "extract.h"
#include "report.h"
#include "request.h"
#include "view.h"

#include <cerrno>
#include <exception>
#include <new>

namespace {

int Run(int argc, char** argv) {
  pkunzip::Request request;
  // A command line that cannot be read ends the run with kBadParameters.
  if (!pkunzip::ReadRequest(argc, argv, request)) return pkunzip::kBadParameters;
  if (request.help) {
    pkunzip::PrintPkunzipUsage();
    return pkunzip::kOk;
  }
  return request.toOutput ? pkunzip::ViewMembers(request) : pkunzip::ExtractMembers(request);
}

int Finish(int code) {
  // Buffered output is flushed last, so a write error on it is still reported after a run that
  // otherwise succeeded. The run's code and kDiskFull are both noted, and Outcome gives the final
  // code.
  if (!arch::FlushOutput()) {
    const int err = errno;
    arch::Report("cannot write the output", arch::SystemText(err));
    pkunzip::Outcome outcome;
    outcome.Note(code);
    outcome.Note(pkunzip::kDiskFull);
    return outcome.Code();
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  arch::StartProgram("pkunzip2");
  try {
    return Finish(Run(argc, argv));
  } catch (const std::bad_alloc&) {
    arch::Report("out of memory", "insufficient memory");
    return Finish(pkunzip::kNoMemory);
  } catch (const std::exception& e) {
    arch::Report("internal error", e.what());
    return Finish(pkunzip::kZipError);
  }
}
