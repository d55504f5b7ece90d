// Fuzz target: arbitrary bytes shown by pkunzip2 -c as a ZIP file, every member and one named.
#include "report.h"
#include "request.h"
#include "sandbox.h"
#include "view.h"

#include <new>

namespace {

void View(const std::string& zip, std::vector<std::string> names) {
  pkunzip::Request request;
  request.toOutput = true;
  request.zipFile = zip;
  request.names = std::move(names);
  pkunzip::ViewMembers(request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static fuzz::Sandbox sandbox;
  static const bool started = (arch::StartProgram("pkunzip2"), true);
  (void)started;
  const std::string& zip = sandbox.WriteArchive(data, size);
  // Running out of memory ends in a message, as in main(); any other exception is a failure.
  try {
    View(zip, {});
    View(zip, {"a.txt", "dir/b.txt"});
  } catch (const std::bad_alloc&) {
  }
  sandbox.Check({fuzz::Sandbox::kArchive}, data, size);
  return 0;
}
