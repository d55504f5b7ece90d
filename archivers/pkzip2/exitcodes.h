// pkzip2's exit codes (the archiver table) and how failures map onto them.
#pragma once

#include "archive.h"
#include "stop.h"

namespace pkzip {

enum Exit : int {
  kOk = 0,
  kBadFileName = 1,      // a file not taken in, a list file not read, a literal name matching several members
  kZipError = 2,         // not a ZIP file, or it cannot be read
  kZipDamaged = 3,       // damaged or truncated ZIP file
  kNoMemory = 4,
  kNothingFound = 12,    // no files found for the action
  kZipNotFound = 13,
  kDiskFull = 14,
  kReadOnly = 15,
  kBadParameters = 16,
};

inline int ExitFor(arch::Failure failure) {
  switch (failure) {
    case arch::Failure::None: return kOk;
    case arch::Failure::NotFound: return kZipNotFound;
    case arch::Failure::Truncated: case arch::Failure::Damaged: return kZipDamaged;
    case arch::Failure::NoMemory: return kNoMemory;
    case arch::Failure::NoSpace: case arch::Failure::WriteFailed: return kDiskFull;
    case arch::Failure::ReadOnly: return kReadOnly;
    case arch::Failure::NotZip: case arch::Failure::Unsupported: case arch::Failure::ReadFailed: return kZipError;
    case arch::Failure::Stopped: return arch::kStoppedExit;
  }
  return kZipError;
}

}  // namespace pkzip
