// Counting and finding the set bits of a word, reversing its bytes, and the
// processor's byte order, each the processor's single instruction or a
// constant. The language has these only from C++20 (<bit>); until then they
// are the compiler's own, and this header is the one place that spells
// them, so another compiler is a change here.

#ifndef OSTRELLE_CORE_PORT_BITS_H_
#define OSTRELLE_CORE_PORT_BITS_H_

#include <cstdint>

namespace ostrelle {

// Whether the processor keeps a word's least significant byte first.
inline constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// How many bits of `word` are set.
inline int CountSetBits(uint64_t word) { return __builtin_popcountll(word); }

// The index of the lowest set bit of `word`: its zero bits below that one.
// REQUIRES: word != 0.
inline int LowestSetBit(uint64_t word) { return __builtin_ctzll(word); }
inline int LowestSetBit(uint32_t word) { return __builtin_ctz(word); }

// The index of the highest set bit of `word`. REQUIRES: word != 0.
inline int HighestSetBit(uint64_t word) { return 63 - __builtin_clzll(word); }
inline int HighestSetBit(uint32_t word) { return 31 - __builtin_clz(word); }

// `word` with its bytes in the opposite order.
inline uint64_t ReversedBytes(uint64_t word) { return __builtin_bswap64(word); }

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_PORT_BITS_H_
