// Sums of sizes a hostile central directory states: they stop at the largest value, never wrap.
#pragma once

#include <cstdint>

namespace arch {

inline std::uint64_t AddSaturating(std::uint64_t a, std::uint64_t b) {
  return b > ~a ? ~std::uint64_t{0} : a + b;
}

}  // namespace arch
