#include "cli/unique/clocks/exponential_wait.h"

namespace ostrelle {

double DeterministicLog(double x) {
  uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52);
  double mantissa = 0;
  std::memcpy(&mantissa, &bits, sizeof mantissa);
  if (mantissa > 1.4142135623730951) {
    mantissa *= 0.5;
    ++exponent;
  }
  const double s = (mantissa - 1.0) / (mantissa + 1.0);
  const double s2 = s * s;
  // 1/21, 1/19, ..., 1/3, 1, folded by the compiler with correct rounding.
  constexpr double kInverseOdd[] = {1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13, 1.0 / 11,
                                    1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3,  1.0};
  double series = 0;
  for (const double inverse : kInverseOdd) series = inverse + s2 * series;
  constexpr double kLn2 = 0.6931471805599453;
  return static_cast<double>(exponent) * kLn2 + 2.0 * s * series;
}

ExponentialWaits::ExponentialWaits() {
  for (size_t row = 0; row < kRows; ++row) {
    const double middle = 1.0 + (static_cast<double>(row) + 0.5) / static_cast<double>(kRows);
    inverse_[row] = 1.0 / middle;
    // ln of exactly the mantissa that 1/c undoes, so the series needs no
    // correction for the rounding of 1/c.
    log_[row] = -DeterministicLog(inverse_[row]);
  }
}

}  // namespace ostrelle
