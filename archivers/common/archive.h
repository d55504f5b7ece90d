// Opening a ZIP file through libzip and sorting every failure into the classes the exit codes use.
#pragma once

#include <string>
#include <zip.h>

namespace arch {

enum class Failure {
  None,
  NotFound,     // the ZIP file does not exist
  NotZip,       // not a ZIP file at all
  Truncated,    // a ZIP file whose end is missing
  Damaged,      // inconsistent directory or member data
  Unsupported,  // a method or feature libzip cannot handle
  NoMemory,
  NoSpace,      // disk full, quota or file-size limit
  ReadOnly,     // the ZIP file or its directory cannot be written
  ReadFailed,
  WriteFailed,
};

// Classifies a libzip error; writing tells how to read permission errors of the system.
Failure ClassifyZipError(zip_error_t* error, bool writing);
Failure ClassifySystemError(int err, bool writing);

// Opens path with the libzip flags (ZIP_RDONLY, ZIP_CREATE). A zero-length file is no ZIP file.
// On failure za is null and why holds the reason in words.
Failure OpenArchive(const std::string& path, int flags, zip_t*& za, std::string& why);

// Owns an open archive and discards it (no commit) unless released.
class ArchiveHandle {
 public:
  ArchiveHandle() = default;
  ~ArchiveHandle() { if (za_ != nullptr) zip_discard(za_); }
  ArchiveHandle(const ArchiveHandle&) = delete;
  ArchiveHandle& operator=(const ArchiveHandle&) = delete;
  zip_t*& Get() { return za_; }
  zip_t* Release() { zip_t* za = za_; za_ = nullptr; return za; }

 private:
  zip_t* za_ = nullptr;
};

std::string ZipErrorText(zip_error_t* error);

}  // namespace arch
