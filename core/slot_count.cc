#include "core/slot_count.h"

#include <cfloat>
#include <cmath>

namespace ostrelle {

// On 32-bit x86 this needs -msse2 -mfpmath=sse; with x87 arithmetic the
// intermediates would keep extra bits and some counts would change.
static_assert(FLT_EVAL_METHOD == 0, "single-precision steps must round to single precision");

int32_t SlotCountFromFrequency(long double frequency) {
  const float f = static_cast<float>(frequency);
  const float p = f * 1000.0f;
  const float q = p + 1.0f;
  // Compare before converting: the float range is far wider than int32's.
  if (q >= 2147483648.0f) return INT32_MAX;
  if (q <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(std::nearbyint(q));  // ties to even
}

}  // namespace ostrelle
