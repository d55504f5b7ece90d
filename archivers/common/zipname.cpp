// Completing ZIP file names with ".zip".
#include "zipname.h"

#include <sys/stat.h>

namespace arch {

namespace {
constexpr const char* kZipExtension = ".zip";
}  // namespace

std::string ResolveZipName(const std::string& name) {
  struct stat st {};
  // An existing file, even one without an extension, is used as named, and an empty name is
  // returned as is.
  if (name.empty() || stat(name.c_str(), &st) == 0) return name;
  const size_t slash = name.rfind('/');
  const size_t dot = name.rfind('.');
  // Only a dot after the last '/' counts: "old.d/archive" becomes "old.d/archive.zip", while
  // "archive.tar" stays.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  if (hasExtension || name.back() == '/') return name;
  return name + kZipExtension;
}

}  // namespace arch
