// Uniform integers below a bound from a SplitMix64 stream, exactly: the
// high half of a 32-bit random value times the bound (Lemire's method),
// with the few values that would favour some results drawn again.
//
// The program has three bounded draws, and the names a seed gives fix each
// one: a plain line's slot is 1 + ⌊capacity × r⌋ from one 31-bit value of
// the run's sequence (SlotForRandomValue, as the Windows program draws);
// an exact draw's point is RandomBelow (unique_draws.cc), 62 bits from two
// such values with the top sliver drawn again, since a total weight is
// wider than 31 bits; and the clocks' picks within a class are these, from
// the class's own SplitMix64 stream, where two bounds share one value.
// Drawing any one of them another way would change the names.

#ifndef OSTRELLE_CLI_UNIQUE_CLOCKS_UNIFORM_BELOW_H_
#define OSTRELLE_CLI_UNIQUE_CLOCKS_UNIFORM_BELOW_H_

#include <cstdint>

#include "core/split_mix64.h"

namespace ostrelle {

// Whether the high half of `product`, a 32-bit random value times `bound`,
// is uniform below the bound: the products whose low half falls below
// 2^32 mod bound would favour some results. REQUIRES: bound >= 1.
inline bool Unbiased(uint64_t product, uint32_t bound) {
  const auto low = static_cast<uint32_t>(product);
  return low >= bound || low >= (0u - bound) % bound;
}

// A uniform integer below `bound` from the stream. REQUIRES: bound >= 1.
inline uint32_t UniformBelow(uint64_t& state, uint32_t bound) {
  for (;;) {
    const uint64_t product = (NextSplitMix64(state) >> 32) * bound;
    if (Unbiased(product, bound)) return static_cast<uint32_t>(product >> 32);
  }
}

// The same for two bounds from one value of the stream, its two halves.
inline void UniformPairBelow(uint64_t& state, uint32_t first_bound, uint32_t second_bound,
                             uint32_t& first, uint32_t& second) {
  for (;;) {
    const uint64_t value = NextSplitMix64(state);
    const uint64_t first_product = (value >> 32) * first_bound;
    const uint64_t second_product = (value & 0xFFFFFFFFu) * second_bound;
    if (Unbiased(first_product, first_bound) && Unbiased(second_product, second_bound)) {
      first = static_cast<uint32_t>(first_product >> 32);
      second = static_cast<uint32_t>(second_product >> 32);
      return;
    }
  }
}

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_CLOCKS_UNIFORM_BELOW_H_
