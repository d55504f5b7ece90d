// Conversions between time_t and the packed ZIP time, in local time.
#include "ziptime.h"

#include <cstdlib>

namespace arch {

namespace {
constexpr unsigned kDosEpochYear = 1980;
constexpr unsigned kDosLastYear = 2107;
// Year offset 0, month 1, day 1, and all time fields zero.
constexpr DosTime kEarliestDosTime = (1u << 21) | (1u << 16);  // 1980-01-01 00:00:00
}  // namespace

void UseLocalTimeOnce() {
  // The leading ':' names a zone file; tzset then loads it once for the process.
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  tzset();
}

DosTime DosTimeFromUnix(std::time_t t) {
  std::tm tm{};
  // A time that localtime_r cannot convert falls back to the earliest ZIP time, as years before
  // 1980 do.
  if (localtime_r(&t, &tm) == nullptr) return kEarliestDosTime;
  const int year = tm.tm_year + 1900;
  if (year < static_cast<int>(kDosEpochYear)) return kEarliestDosTime;
  if (year > static_cast<int>(kDosLastYear)) return 0xFF9FBF7Du;  // 2107-12-31 23:59:58
  // Seconds are stored halved and rounded down: 10:30:45 packs 22 into the low five bits and
  // unpacks as 10:30:44.
  return (static_cast<DosTime>(year - kDosEpochYear) << 25) | (static_cast<DosTime>(tm.tm_mon + 1) << 21) |
         (static_cast<DosTime>(tm.tm_mday) << 16) | (static_cast<DosTime>(tm.tm_hour) << 11) |
         (static_cast<DosTime>(tm.tm_min) << 5) | (static_cast<DosTime>(tm.tm_sec) >> 1);
}

DosFields SplitDosTime(DosTime dos) {
  // Each field is masked to its bit width (7 for year, 4 month, 5 day, 5 hour, 6 minute, 5 for
  // half-seconds), so a packed value never yields a year past 2107 or a second past 62.
  return DosFields{kDosEpochYear + ((dos >> 25) & 0x7F), (dos >> 21) & 0x0F, (dos >> 16) & 0x1F,
                   (dos >> 11) & 0x1F, (dos >> 5) & 0x3F, (dos & 0x1F) * 2};
}

std::time_t UnixFromDosTime(DosTime dos) {
  const DosFields f = SplitDosTime(dos);
  std::tm tm{};
  tm.tm_year = static_cast<int>(f.year) - 1900;
  tm.tm_mon = static_cast<int>(f.month) - 1;
  tm.tm_mday = static_cast<int>(f.day);
  tm.tm_hour = static_cast<int>(f.hour);
  tm.tm_min = static_cast<int>(f.minute);
  tm.tm_sec = static_cast<int>(f.second);
  // The stored time carries no daylight-saving flag, so -1 lets mktime decide for that local time;
  // mktime also normalises fields that are out of range.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace arch
