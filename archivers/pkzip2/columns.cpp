// Number formatting for the listing columns.
#include "columns.h"


namespace pkzip {

namespace {
constexpr char kUnits[] = {'K', 'M', 'G', 'T', 'P', 'E'};
constexpr std::uint64_t kUnitStep = 1024;
constexpr int kLowestRatio = -999;

int Digits(std::uint64_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}
std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

std::string FitNumber(std::uint64_t value, int width) {
  if (Digits(value) <= width) return PadLeft(std::to_string(value), width);
  for (char unit : kUnits) {
    // Rounded without adding first: a size near 2^64 (a hostile ZIP64 field) must not wrap to 0.
    value = value / kUnitStep + (value % kUnitStep >= kUnitStep / 2 ? 1 : 0);
    if (Digits(value) + 1 <= width) return PadLeft(std::to_string(value) + unit, width);
  }
  return std::string(static_cast<size_t>(width), '*');
}

int CompressionRatio(std::uint64_t size, std::uint64_t compSize) {
  if (size == 0) return 0;
  const double saved = 100.0 * (1.0 - static_cast<double>(compSize) / static_cast<double>(size));
  // Clamped while still a double: a compressed size millions of times the size (a damaged or
  // hostile entry) is beyond any int.
  if (saved <= kLowestRatio) return kLowestRatio;
  return static_cast<int>(saved < 0 ? saved - 0.5 : saved + 0.5);
}

}  // namespace pkzip
