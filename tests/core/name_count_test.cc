#include "core/name_count.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

TEST(NameCountTest, RoundsToNearestWithTiesToEvenAndHoldsTo16Bits) {
  struct Case {
    std::string text;
    int16_t count;
  };
  const Case cases[] = {
      {"10", 10},        {"", 0},           {"abc", 0},        {"25 names", 25},
      {"12.5", 12},      {"13.5", 14},      {"0.5", 0},        {"1.5", 2},
      {"2.5", 2},        {"-2.5", -2},      {"1e3", 1000},     {"1,000", 1},
      {"-7", -7},        {"32767", 32767},  {"32767.4", 32767},
      // Above the 16-bit range a run writes the most it can, not nothing.
      {"32767.5", 32767}, {"32768", 32767}, {"40000", 32767},  {"1e30", 32767},
      {"-32768", -32768}, {"-32768.5", -32768}, {"-40000", -32768},
      {"&HFFFF", -1},    {"&H7FFF", 32767},
      // Rounded from the full value: 12.5 plus a trace is past the tie, but
      // only while the trace lies within the 18 digits that count.
      {"12.5000000000000001", 13}, {"12.50000000000000001", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_EQ(NameCountFromText(c.text), c.count);
  }
}

}  // namespace
}  // namespace ostrelle
