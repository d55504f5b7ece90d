// pkunzip2's exit codes (the extractor table), failure mapping and which code wins.
#pragma once

#include "archive.h"

namespace pkunzip {

enum Exit : int {
  kOk = 0,
  kWarning = 1,        // CRC error, encrypted or unsupported member skipped, file kept
  kZipError = 2,       // not a ZIP file, or it cannot be read
  kZipDamaged = 3,
  kNoMemory = 4,
  kZipNotFound = 9,
  kBadParameters = 10,
  kNothingFound = 11,
  kDiskFull = 50,
  kUnexpectedEnd = 51,
};

int ExitFor(arch::Failure failure);

// Several things can go wrong in one run; the most serious decides the exit code.
class Outcome {
 public:
  void Note(int code);
  int Code() const { return code_; }

 private:
  int code_ = kOk;
};

}  // namespace pkunzip
