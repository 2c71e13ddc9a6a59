/*
 * Compares a logarithm and the waits built on it with std::log, to within a few roundings of a
 * double. A wait comes from the top 53 bits of its word, so the tests shift k left by 11.
 */
#include "cli/unique/clocks/exponential_wait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace ostrelle {
namespace {

TEST(ExponentialWaitTest, TheLogarithmIsTheLibrarysToTheLastPlaces) {
  for (const double x : {1e-300, 1.1102230246251565e-16, 1e-9, 0.001, 0.25, 0.5, 0.7071067811865476,
                         0.70710678118654746, 0.9, 0.999999, 1.0, 1.5, 2.0, 1e10, 1e300}) {
    // At x = 1 the logarithm is 0, which leaves only the 1e-300 as tolerance.
    EXPECT_NEAR(DeterministicLog(x), std::log(x), 4e-16 * std::fabs(std::log(x)) + 1e-300) << x;
  }
}

TEST(ExponentialWaitTest, WaitsAreMinusTheLogarithmOfTheirBits) {
  const ExponentialWaits waits;
  // u = (k + 1) / 2^53 for the top 53 bits k.
  EXPECT_EQ(waits(~uint64_t{0}), 0.0);
  EXPECT_NEAR(waits(0), 53 * std::log(2.0), 1e-13);
  for (uint64_t k : {uint64_t{1}, uint64_t{12345}, uint64_t{1} << 30, (uint64_t{1} << 52) + 977,
                     (uint64_t{1} << 53) - 2, uint64_t{0x0123456789ABCD}}) {
    const double u = static_cast<double>(k + 1) / 9007199254740992.0;
    EXPECT_NEAR(waits(k << 11), -std::log(u), 1e-15 * -std::log(u) + 4e-16) << k;
  }
  // Every row of the table, at both ends and the middle of its mantissas.
  for (uint64_t row = 0; row < 256; ++row) {
    for (const uint64_t offset : {uint64_t{0}, uint64_t{1} << 43, (uint64_t{1} << 44) - 1}) {
      const uint64_t mantissa = row << 44 | offset;
      // Puts u in [1/4, 1/2): row 0 with offset 0 gives 0.25, so k is 2^51 - 1.
      const double u = (1.0 + static_cast<double>(mantissa) / 4503599627370496.0) / 4;
      const uint64_t k = static_cast<uint64_t>(u * 9007199254740992.0) - 1;
      // Taken from k, not u: u * 2^53 is 2^51 + mantissa / 2, and the cast drops an odd mantissa's
      // half.
      const double exact = -std::log(static_cast<double>(k + 1) / 9007199254740992.0);
      EXPECT_NEAR(waits(k << 11), exact, 2e-16 * exact + 4e-16) << row;
    }
  }
}

}  // namespace
}  // namespace ostrelle
