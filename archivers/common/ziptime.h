// ZIP (MS-DOS) times: two-second resolution in local time, packed into 32 bits.
#pragma once

#include <cstdint>
#include <ctime>

namespace arch {

// Sets TZ for the process when it has none: glibc otherwise looks at the zone file again for
// every conversion, which dominates listing a large archive.
void UseLocalTimeOnce();

// Packed date (high 16 bits) and time (low 16 bits); ordering the numbers orders the times.
using DosTime = std::uint32_t;

DosTime DosTimeFromUnix(std::time_t t);
std::time_t UnixFromDosTime(DosTime dos);

struct DosFields {
  unsigned year, month, day, hour, minute, second;
};
DosFields SplitDosTime(DosTime dos);

}  // namespace arch
