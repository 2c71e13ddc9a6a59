// SplitMix64 (Steele, Lea and Flood): the generator behind every draw. It is
// small and fast, and its sequence is fixed by its state alone, so a seed
// gives the same names on every build and in every release. Anything that
// needs its step uses this one, so that no copy can drift from it.

#ifndef OSTRELLE_CORE_SPLIT_MIX64_H_
#define OSTRELLE_CORE_SPLIT_MIX64_H_

#include <cstdint>

namespace ostrelle {

class SplitMix64 {
 public:
  void Seed(uint64_t state) { state_ = state; }
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_SPLIT_MIX64_H_
