#include "core/name_count.h"

#include <cmath>

#include "core/number_from_text.h"

namespace ostrelle {

int16_t NameCountFromText(std::string_view text) {
  // The whole extended-precision value is rounded, with no narrowing before.
  const long double rounded = std::nearbyint(NumberFromText(text));
  if (rounded > 32767) return 32767;
  if (rounded < -32768) return -32768;
  return static_cast<int16_t>(rounded);
}

}  // namespace ostrelle
