// Writing an archive back: the checks before, libzip's atomic commit, and syncing for -m.
#pragma once

#include "archive.h"

#include <string>

namespace pkzip {

// A ZIP file that can be changed: it (when it exists) and its directory are writable. A file with
// no write permission bit counts as read-only even for root, like the read-only attribute.
arch::Failure CheckWritable(const std::string& zipFile, bool exists, std::string& why);

// libzip writes a temporary file beside the archive and renames it over the old one, so a
// failure (or a kill) leaves the old archive whole. A stop request (stop.h) before or during the
// writing ends it with Failure::Stopped, the temporary file removed. The handle is empty
// afterwards either way.
arch::Failure CommitArchive(arch::ArchiveHandle& archive, std::string& why);

// Forces the committed archive and its directory entry to disk before originals are deleted.
bool SyncArchive(const std::string& zipFile);

std::string DirectoryOf(const std::string& path);

}  // namespace pkzip
