// Opening a ZIP file through libzip and sorting every failure into the classes the exit codes use.
#pragma once

#include "mapping.h"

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
  Stopped,      // a stop was requested (stop.h); nothing was changed
};

// Classifies a libzip error; writing tells how to read permission errors of the system.
Failure ClassifyZipError(zip_error_t* error, bool writing);
Failure ClassifySystemError(int err, bool writing);

// Opens path with the libzip flags (ZIP_RDONLY, ZIP_CREATE). A zero-length file is no ZIP file.
// On failure za is null and why holds the reason in words.
Failure OpenArchive(const std::string& path, int flags, zip_t*& za, std::string& why);

// Owns an open archive and discards it (no commit) unless released; for an archive opened for
// reading only, also the mapping of the file (which libzip reads from, and our own reading too).
class ArchiveHandle {
 public:
  ArchiveHandle() = default;
  ~ArchiveHandle();
  ArchiveHandle(const ArchiveHandle&) = delete;
  ArchiveHandle& operator=(const ArchiveHandle&) = delete;
  zip_t*& Get() { return za_; }
  zip_t* Release() { zip_t* za = za_; za_ = nullptr; return za; }
  MappedFile& Mapping() { return mapping_; }

 private:
  MappedFile mapping_;  // declared first: it must outlive libzip's use of it
  zip_t* za_ = nullptr;
};

// Maps path for reading after checking that it can be an archive at all.
Failure MapArchive(const std::string& path, ArchiveHandle& archive, std::string& why);

// Opens path for reading only, libzip reading from a memory mapping of the file (made here unless
// MapArchive made it): members are then read without a seek and a read per member, which matters
// for 100,000 small ones.
Failure OpenArchiveForReading(const std::string& path, ArchiveHandle& archive, std::string& why);

std::string ZipErrorText(zip_error_t* error);

}  // namespace arch
