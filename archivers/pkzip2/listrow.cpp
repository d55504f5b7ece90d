// Formatting the member lines of the verbose listing.
#include "listrow.h"

#include "columns.h"

#include <algorithm>
#include <cstring>

namespace pkzip {

namespace {

constexpr int kLengthWidth = 7;
constexpr int kSizeWidth = 6;
constexpr int kMethodWidth = 7;
constexpr int kRatioWidth = 4;  // before its '%'
constexpr std::uint64_t kLengthLimit = 10'000'000;  // the smallest number too wide for its column
constexpr std::uint64_t kSizeLimit = 1'000'000;
constexpr unsigned kYearModulo = 100;
constexpr int kPathColumn = 61;

// Writes value right-aligned in width characters at out; the caller made sure that it fits.
void PutDigits(char* out, std::uint64_t value, int width) {
  int at = width;
  do {
    out[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
}

// A number in its column, in units when it is too wide (FitNumber).
void PutNumber(char* out, std::uint64_t value, int width, std::uint64_t limit) {
  if (value < limit) PutDigits(out, value, width);
  else FitNumber(value, width).copy(out, static_cast<size_t>(width));
}

// The ratio lies between -999 and 100, so it always fits its four characters.
void PutRatio(char* out, int ratio) {
  const auto magnitude = static_cast<std::uint64_t>(ratio < 0 ? -ratio : ratio);
  PutDigits(out, magnitude, kRatioWidth);
  if (ratio < 0) out[kRatioWidth - 1 - (magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1)] = '-';
  out[kRatioWidth] = '%';
}

void PutTwoDigits(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

void PutHex(char* out, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 7; i >= 0; --i, value >>= 4) out[i] = kDigits[value & 0xF];
}

}  // namespace

ListedRow RowOf(const arch::Member& member) {
  ListedRow row;
  row.size = member.size;
  row.compSize = member.compSize;
  row.crc = member.crc;
  row.dosTime = member.dosTime;
  row.method = member.method;
  row.flags = member.flags;
  row.attributes[0] = member.directory ? 'd' : member.symlink ? 'l' : '-';
  row.attributes[1] = member.readOnly ? 'r' : 'w';
  row.attributes[2] = (member.mode & 0111) != 0 && !member.directory ? 'x' : '-';
  row.attributes[3] = member.encrypted ? 'e' : '-';
  return row;
}

void FormatRow(const ListedRow& row, std::string_view path, std::string& line) {
  char out[kPathColumn];
  std::memset(out, ' ', sizeof out);
  const arch::DosFields t = arch::SplitDosTime(row.dosTime);
  PutNumber(out, row.size, kLengthWidth, kLengthLimit);
  const char* method = arch::MethodName(row.method, row.flags);
  std::memcpy(out + 9, method, std::min<size_t>(std::strlen(method), kMethodWidth));
  PutNumber(out + 17, row.compSize, kSizeWidth, kSizeLimit);
  PutRatio(out + 23, CompressionRatio(row.size, row.compSize));
  PutTwoDigits(out + 30, t.month);
  out[32] = '-';
  PutTwoDigits(out + 33, t.day);
  out[35] = '-';
  PutTwoDigits(out + 36, t.year % kYearModulo);
  PutTwoDigits(out + 40, t.hour);
  out[42] = ':';
  PutTwoDigits(out + 43, t.minute);
  PutHex(out + 47, row.crc);
  std::memcpy(out + 56, row.attributes, sizeof row.attributes);
  line.assign(out, sizeof out);
  line += path;
  line += '\n';
}

}  // namespace pkzip
