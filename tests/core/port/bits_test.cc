#include "core/port/bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ostrelle {
namespace {

// Words at the ends of both widths and in between: the lowest and highest
// set bit and the count of set bits, each against what a loop over the bits
// finds.
TEST(BitsTest, SetBitsOfWordsAtBothEnds) {
  struct Row {
    uint64_t word;
    int lowest;
    int highest;
    int set;
  };
  const Row rows[] = {
      {1, 0, 0, 1},
      {2, 1, 1, 1},
      {3, 0, 1, 2},
      {0x80, 7, 7, 1},
      {0xF0F0, 4, 15, 8},
      {uint64_t{1} << 31, 31, 31, 1},
      {uint64_t{1} << 32, 32, 32, 1},
      {(uint64_t{1} << 63) | 1, 0, 63, 2},
      {~uint64_t{0}, 0, 63, 64},
      {0x0123456789ABCDEFu, 0, 56, 32},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.word));
    EXPECT_EQ(LowestSetBit(row.word), row.lowest);
    EXPECT_EQ(HighestSetBit(row.word), row.highest);
    EXPECT_EQ(CountSetBits(row.word), row.set);
    if (row.word <= 0xFFFFFFFFu) {
      const auto narrow = static_cast<uint32_t>(row.word);
      EXPECT_EQ(LowestSetBit(narrow), row.lowest);
      EXPECT_EQ(HighestSetBit(narrow), row.highest);
    }
  }
  EXPECT_EQ(CountSetBits(0), 0);
  EXPECT_EQ(LowestSetBit(~uint32_t{0} << 31), 31);
  EXPECT_EQ(HighestSetBit(~uint32_t{0}), 31);
}

TEST(BitsTest, ReversedBytesAndTheByteOrder) {
  EXPECT_EQ(ReversedBytes(0x0102030405060708u), 0x0807060504030201u);
  EXPECT_EQ(ReversedBytes(0xFF), uint64_t{0xFF} << 56);
  const uint64_t word = 0x0102030405060708u;
  unsigned char first_byte = 0;
  std::memcpy(&first_byte, &word, 1);
  EXPECT_EQ(kLittleEndian, first_byte == 0x08);
}

}  // namespace
}  // namespace ostrelle
