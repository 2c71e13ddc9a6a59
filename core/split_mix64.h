// SplitMix64 (Steele, Lea and Flood): the generator behind every draw. It is
// small and fast, and its sequence is fixed by its state alone, so a seed
// gives the same names on every build and in every release. Anything that
// needs its step uses this one, so that no copy can drift from it.

#ifndef OSTRELLE_CORE_SPLIT_MIX64_H_
#define OSTRELLE_CORE_SPLIT_MIX64_H_

#include <cstdint>

namespace ostrelle {

// What each step adds to the state: the state after k steps is the first
// state plus k times this, modulo 2^64, so any point of a sequence can be
// reached at once.
inline constexpr uint64_t kSplitMix64Increment = 0x9E3779B97F4A7C15u;

// Takes one step from `state` and gives that step's number.
inline uint64_t NextSplitMix64(uint64_t& state) {
  uint64_t z = (state += kSplitMix64Increment);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_SPLIT_MIX64_H_
