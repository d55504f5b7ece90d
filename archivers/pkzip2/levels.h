// How a whole file is compressed: from the deflate level asked for, the file's size and how
// samples of its data compress at the fastest level.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pkzip {

// Samples of this size are taken at the start, the middle and the end of a file (a file shorter
// than three of them is one sample).
constexpr std::size_t kSampleSize = 16u << 10;

enum class DataKind {
  Incompressible,  // no sample shrank: the file is stored without trying (what deflate would do)
  Repetitive,      // the first sample shrank to a small fraction: long matches, found by a fast level
  Usual,
};

struct Sample {
  std::size_t size = 0;
  std::size_t compressed = 0;  // at the fastest level; 0 when it did not shrink
};

DataKind KindOfSamples(const Sample* samples, int count);

// The libdeflate level for a file of size bytes and kind, when the deflate level level was asked for.
int LibdeflateLevel(int level, std::uint64_t size, DataKind kind);

}  // namespace pkzip
