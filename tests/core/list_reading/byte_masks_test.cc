#include "core/list_reading/byte_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/core/list_reading/line_end_bytes.h"

namespace ostrelle {
namespace {

// Every byte value at every position of a block and past it, among
// neighbours that are themselves line ends and blanks or not: the masks in
// use (SSE2 where the build has it) must be the portable loops', and both
// must mark exactly the bytes the rules name, and nothing past 16 bytes.
TEST(ByteMasksTest, EveryByteValueAtEveryPosition) {
  const char backgrounds[] = {'A', ' ', '\r', '\n', kEndOfText, '\0'};
  for (const char background : backgrounds) {
    for (int position = 0; position < 64; ++position) {
      for (int value = 0; value < 256; ++value) {
        char block[64];
        std::memset(block, background, sizeof block);
        block[position] = static_cast<char>(value);
        uint32_t blanks = 0;
        uint32_t line_end_bytes = 0;
        for (int i = 0; i < 16; ++i) {
          if (block[i] == ' ') blanks |= uint32_t{1} << i;
          if (IsLineEndByte(block[i])) line_end_bytes |= uint32_t{1} << i;
        }
        const std::string where = "background " + std::to_string(background) + ", byte " +
                                  std::to_string(value) + " at " + std::to_string(position);
        ASSERT_EQ(BlankMask16(block), blanks) << where;
        ASSERT_EQ(PortableBlankMask16(block), blanks) << where;
        ASSERT_EQ(LineEndByteMask16(block), line_end_bytes) << where;
        ASSERT_EQ(PortableLineEndByteMask16(block), line_end_bytes) << where;
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
