// Fuzz target: arbitrary bytes extracted by pkunzip2 as a ZIP file, first with -d into a fresh
// output directory, then again over what that left, without -d and with -o. Nothing may appear
// outside the output directory and the archive must stay as it was.
#include "extract.h"
#include "report.h"
#include "request.h"
#include "sandbox.h"

#include <new>

namespace {

constexpr const char* kOutput = "out";

void Extract(const std::string& zip, const std::string& out, bool paths, bool overwrite, bool newer) {
  pkunzip::Request request;
  request.zipFile = zip;
  request.outDir = out + "/";
  request.paths = paths;
  request.overwrite = overwrite;
  request.newer = newer;
  pkunzip::ExtractMembers(request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static fuzz::Sandbox sandbox;
  static const bool started = (arch::StartProgram("pkunzip2"), true);
  (void)started;
  const std::string& zip = sandbox.WriteArchive(data, size);
  const std::string out = sandbox.Path(kOutput);
  if (mkdir(out.c_str(), S_IRWXU) != 0) fuzz::Die("cannot make the output directory");
  // Running out of memory ends in a message, as in main(); any other exception is a failure.
  try {
    Extract(zip, out, true, false, false);
    const unsigned variant = size > 0 ? data[size - 1] : 0;
    Extract(zip, out, false, variant & 1, variant & 2);
  } catch (const std::bad_alloc&) {
  }
  sandbox.Check({fuzz::Sandbox::kArchive, kOutput}, data, size);
  fuzz::RemoveTree(out);
  return 0;
}
