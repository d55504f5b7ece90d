// What one run of pkunzip2 was asked to do, read from its command line.
#pragma once

#include <string>
#include <vector>

namespace pkunzip {

struct Request {
  bool paths = false;      // -d: recreate the stored directories
  bool newer = false;      // -n: only members newer than the existing file
  bool overwrite = false;  // -o: overwrite existing files without asking
  bool toOutput = false;   // -c: members to standard output
  bool help = false;
  std::string zipFile;
  std::string outDir;      // the argument after the ZIP file when it ends with '/'
  std::vector<std::string> names;
};

bool ReadRequest(int argc, char** argv, Request& request);
void PrintPkunzipUsage();

}  // namespace pkunzip
