// Choosing libdeflate levels.
//
// Measured against zlib on the benchmark's text (words from a small vocabulary), per level:
// libdeflate's 7 is as small as zlib's 6 and faster; its 8 and 9 are slower than zlib's 9 and
// no smaller; its 10 (near-optimal parsing) is some 6 % smaller than zlib's 9 but half again as
// slow, and on very repetitive data (binary records) it is many times slower for no gain, while
// its 6 is as small there as 7 in half the time. So: 6 for repetitive data, 7 for normal
// compression, and for best compression 10 on files up to kOptimalLimit, where it costs little in
// all, and 7 above; on such a mix the archive comes out smaller than zip -9's in well under its
// time. Data that does not shrink (compressed or random) is not tried at all: it would be stored.
#include "levels.h"

namespace pkzip {

namespace {
constexpr int kNormalLevel = 6;
constexpr int kBestLevel = 9;
constexpr int kLibdeflateNormal = 7;
constexpr int kLibdeflateRepetitive = 6;
constexpr int kLibdeflateOptimal = 10;
constexpr std::uint64_t kOptimalLimit = 1u << 20;
constexpr std::size_t kRepetitiveShare = 10;  // shrinks to a tenth or less
}  // namespace

DataKind KindOfSamples(const Sample* samples, int count) {
  bool shrank = false;
  for (int i = 0; i < count; ++i) shrank = shrank || samples[i].compressed != 0;
  if (!shrank) return DataKind::Incompressible;
  const Sample& first = samples[0];
  const bool repetitive = first.compressed != 0 && first.compressed * kRepetitiveShare <= first.size;
  return repetitive ? DataKind::Repetitive : DataKind::Usual;
}

int LibdeflateLevel(int level, std::uint64_t size, DataKind kind) {
  if (level < kNormalLevel) return level;  // the fastest compression stays the fastest
  if (kind == DataKind::Repetitive) return kLibdeflateRepetitive;
  return level < kBestLevel || size > kOptimalLimit ? kLibdeflateNormal : kLibdeflateOptimal;
}

}  // namespace pkzip
