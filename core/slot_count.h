// How many slots a name of a given frequency gets: frequency × 1000 + 1,
// worked out in single precision with every step rounded to nearest, ties to
// even. Lists written with three decimals get exactly 1000 × frequency + 1;
// finer frequencies are decided by the single-precision steps (0.1265 gives
// 127, not 128), and stored lists rely on that.
//
// Defined here so that it is inlined where lists are loaded: passing an
// 80-bit value to a call goes through memory at a cost that showed in every
// line of a list.

#ifndef OSTRELLE_CORE_SLOT_COUNT_H_
#define OSTRELLE_CORE_SLOT_COUNT_H_

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace ostrelle {

// On 32-bit x86 this needs -msse2 -mfpmath=sse; with x87 arithmetic the
// intermediates would keep extra bits and some counts would change.
static_assert(FLT_EVAL_METHOD == 0, "single-precision steps must round to single precision");

// q rounded to an integer, ties to even, in the default rounding mode.
// Adding and taking away 2^23 leaves no bits below the point; it is much
// cheaper than nearbyint, which must save and restore the FPU state.
inline float RoundToIntegerTiesToEven(float q) {
  constexpr float kNoFractionAbove = 8388608.0f;  // 2^23
  if (!(std::fabs(q) < kNoFractionAbove)) return q;
  const float shift = std::copysign(kNoFractionAbove, q);
  return (q + shift) - shift;
}

// The slot count for a frequency already rounded to single precision.
inline int32_t SlotCountFromSingle(float f) {
  const float p = f * 1000.0f;
  const float q = p + 1.0f;
  // Compare before converting: the float range is far wider than int32's.
  if (q >= 2147483648.0f) return INT32_MAX;
  if (q <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(RoundToIntegerTiesToEven(q));
}

// The slot count for `frequency`, a percentage. Counts beyond the 32-bit
// range are held at its ends.
inline int32_t SlotCountFromFrequency(long double frequency) {
  return SlotCountFromSingle(static_cast<float>(frequency));
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_SLOT_COUNT_H_
