// Exponentially distributed waits from random bits, the same on every build.
//
// The C library's logarithm is not: its last bit may differ between the
// C libraries the programs are built with, and a different wait would give a
// seed different names. This one uses only IEEE double-precision additions,
// multiplications and divisions, which SSE2 rounds alike everywhere.

#ifndef OSTRELLE_CLI_UNIQUE_CLOCKS_EXPONENTIAL_WAIT_H_
#define OSTRELLE_CLI_UNIQUE_CLOCKS_EXPONENTIAL_WAIT_H_

#include <cstdint>
#include <cstring>

namespace ostrelle {

// ln(x) for a normal positive double, to within a few units in the last
// place: x = m × 2^e with m in [√½, √2), and ln m = 2 atanh(s) with
// s = (m - 1) / (m + 1), |s| < 0.172, summed to the s^21 term.
double DeterministicLog(double x);

// Waits with mean 1. A wait is -ln(u), for u = (k + 1) / 2^53 and k the top
// 53 bits of a random value, so that u is never 0 and the wait is finite.
// The logarithm is taken from a table of 256 mantissas and a short series
// around the nearest one, many times faster than DeterministicLog.
class ExponentialWaits {
 public:
  ExponentialWaits();

  double operator()(uint64_t random_bits) const {
    const double u = static_cast<double>((random_bits >> 11) + 1) * (1.0 / 9007199254740992.0);
    uint64_t bits = 0;
    std::memcpy(&bits, &u, sizeof bits);
    const int exponent = static_cast<int>(bits >> 52) - 1023;  // u is positive
    const auto row = static_cast<size_t>((bits >> (52 - kRowBits)) & (kRows - 1));
    // The mantissa, in [1, 2).
    bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52);
    double mantissa = 0;
    std::memcpy(&mantissa, &bits, sizeof mantissa);
    // ln(1 + r) for |r| < 2^-9: the terms past r^5 are below 2^-54 of it.
    const double r = mantissa * inverse_[row] - 1.0;
    const double series = r * (1.0 + r * (-0.5 + r * (1.0 / 3 + r * (-0.25 + r * 0.2))));
    constexpr double kLn2 = 0.6931471805599453;
    const double wait = -(static_cast<double>(exponent) * kLn2 + (log_[row] + series));
    return wait > 0 ? wait : 0.0;  // u = 1 may round to a sliver below 0
  }

 private:
  static constexpr int kRowBits = 8;
  static constexpr size_t kRows = size_t{1} << kRowBits;
  // For each row, the middle of its mantissas, c: 1/c and ln c.
  double inverse_[kRows];
  double log_[kRows];
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_CLOCKS_EXPONENTIAL_WAIT_H_
