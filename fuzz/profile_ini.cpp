// Fuzz target: arbitrary bytes as the profile's INI text. Whatever is read from it must be
// written back in a form that reads again to exactly the same values, with no line passed over.
#include "prf_ini.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  PrfIni ini;
  PrfParseIni(std::string(reinterpret_cast<const char*>(data), size), ini);
  const std::string written = PrfFormatIni(ini);
  PrfIni again;
  const int skipped = PrfParseIni(written, again);
  // Applications without keys are not written, so they are not expected back.
  for (auto it = ini.begin(); it != ini.end();) it = it->second.empty() ? ini.erase(it) : std::next(it);
  if (skipped != 0 || again != ini) {
    std::fprintf(stderr, "profile_ini: written back, the profile reads differently (%d lines passed over)\n", skipped);
    std::abort();
  }
  return 0;
}
