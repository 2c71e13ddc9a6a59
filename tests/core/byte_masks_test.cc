#include "core/byte_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ostrelle {
namespace {

// Every byte value at every position of a block, among neighbours that are
// themselves line ends and blanks or not: the mask in use (SSE2 where the
// build has it) must be the portable loop's, and both must mark exactly the
// bytes they name.
TEST(ByteMasksTest, EveryByteValueAtEveryPosition) {
  const char backgrounds[] = {'A', ' ', '\r', '\n', kEndOfText, '\0'};
  for (const char background : backgrounds) {
    for (int position = 0; position < 64; ++position) {
      for (int value = 0; value < 256; ++value) {
        char block[64];
        std::memset(block, background, sizeof block);
        block[position] = static_cast<char>(value);
        uint64_t line_ends = 0;
        uint32_t blanks = 0;
        for (int i = 0; i < 64; ++i) {
          const char c = block[i];
          if (c == '\r' || c == '\n' || c == kEndOfText) line_ends |= uint64_t{1} << i;
          if (i < 16 && c == ' ') blanks |= uint32_t{1} << i;
        }
        const std::string where = "background " + std::to_string(background) + ", byte " +
                                  std::to_string(value) + " at " + std::to_string(position);
        ASSERT_EQ(LineEndMask64(block), line_ends) << where;
        ASSERT_EQ(PortableLineEndMask64(block), line_ends) << where;
        ASSERT_EQ(BlankMask16(block), blanks) << where;
        ASSERT_EQ(PortableBlankMask16(block), blanks) << where;
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
