// Fixed-width fields of the verbose listing: numbers that never widen their column.
#pragma once

#include <cstdint>
#include <string>

namespace pkzip {

// value right-aligned in width characters; a value too wide is shown in K, M, G or T units.
std::string FitNumber(std::uint64_t value, int width);

// Percentage saved by compression, kept within the four characters of its column.
int CompressionRatio(std::uint64_t size, std::uint64_t compSize);

}  // namespace pkzip
