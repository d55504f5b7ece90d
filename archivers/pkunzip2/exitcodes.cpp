// Exit-code mapping and ranking for pkunzip2.
#include "exitcodes.h"

#include "stop.h"

#include <array>

namespace pkunzip {

namespace {
// Least to most serious.
constexpr std::array<int, 10> kRank = {kOk, kNothingFound, kWarning, kBadParameters, kZipNotFound,
                                       kNoMemory, kZipError, kZipDamaged, kUnexpectedEnd, kDiskFull};

// The position of a code in kRank; a code not in the table, such as kStoppedExit, ranks 0 like
// kOk.
int RankOf(int code) {
  for (size_t i = 0; i < kRank.size(); ++i)
    if (kRank[i] == code) return static_cast<int>(i);
  return 0;
}
}  // namespace

int ExitFor(arch::Failure failure) {
  switch (failure) {
    case arch::Failure::None: return kOk;
    case arch::Failure::NotFound: return kZipNotFound;
    case arch::Failure::Truncated: return kUnexpectedEnd;
    case arch::Failure::Damaged: return kZipDamaged;
    case arch::Failure::NoMemory: return kNoMemory;
    case arch::Failure::NoSpace: case arch::Failure::WriteFailed: return kDiskFull;
    case arch::Failure::ReadOnly: case arch::Failure::Unsupported: return kWarning;
    case arch::Failure::NotZip: case arch::Failure::ReadFailed: return kZipError;
    case arch::Failure::Stopped: return arch::kStoppedExit;
  }
  // Reached only for a value outside the listed enumerators.
  return kZipError;
}

void Outcome::Note(int code) {
  // Only a strictly higher rank replaces the code, so a code of rank 0 never changes it and a
  // repeated code leaves it as it is.
  if (RankOf(code) > RankOf(code_)) code_ = code;
}

}  // namespace pkunzip
