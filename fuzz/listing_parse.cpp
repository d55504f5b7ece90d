// Fuzz target: arbitrary bytes as an archiver's output read from the pipe, captured into lines,
// parsed as a verbose listing into entries, formatted as list-box lines, and each member path
// fitted into a few widths as the title and dialogs fit paths.
#include "cmd.h"
#include "list.h"
#include "options.h"
#include "pathfit.h"
#include "pmgpi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr USHORT kWidths[] = {0, 3, 4, 5, 8, 15, 40};

// Feeds the bytes in pieces whose size the first byte chooses, as the pipe hands them over.
void Capture(const unsigned char* data, size_t size, bool limit) {
  FreeOutputLines(&OutputLines);
  OutputCapture capture(limit, &OutputLines);
  const size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
  for (size_t done = 0; done < size; done += piece) {
    const size_t count = size - done < piece ? size - done : piece;
    if (!capture.Feed(reinterpret_cast<const char*>(data) + done, count)) return;
  }
  capture.Finish();
}

// A shortened path is only used when it fits; the buffer is exactly as large as promised.
void Fit(const char* path) {
  const size_t length = std::strlen(path);
  for (USHORT width : kWidths) {
    std::vector<char> out(length + 1);
    if (ShortenPath(path, out.data(), width) && PmTextColumns(out.data(), std::strlen(out.data())) > width) {
      std::fprintf(stderr, "listing_parse: \"%s\" fitted into %u columns takes more\n", path, width);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  Options = DistributionDefaults;
  Options.LowercaseNames = size > 1 && (data[1] & 1);
  Capture(data, size, size > 1 && (data[1] & 2));
  ParseListing();
  char line[ListLineSize];
  for (LONG i = 0; i < EntryCount(); ++i) {
    const ArchiveEntry* entry = EntryAt(i);
    FormatListBoxLine(entry, line);
    if (std::memchr(line, '\0', ListLineSize) == nullptr) std::abort();
    Fit(entry->Path);
  }
  FreeEntryList();
  FreeOutputLines(&OutputLines);
  // The bytes themselves as one path, up to the first zero byte.
  Fit(std::string(reinterpret_cast<const char*>(data), size).c_str());
  return 0;
}
