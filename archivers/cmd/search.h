// Finding the program a command names: a name with '/' as given, otherwise each PATH directory.
#pragma once

#include <string>

namespace vskcmd {

struct Found {
  std::string path;  // empty when nothing runnable was found
  int error = 0;     // ENOENT, or EACCES when only files without execute permission were found
};

// The current directory is never searched: empty and relative PATH entries are skipped, so a
// program lying in a folder the user merely opened can never be run in place of the archiver.
Found FindProgram(const std::string& name, const char* pathVariable);

}  // namespace vskcmd
