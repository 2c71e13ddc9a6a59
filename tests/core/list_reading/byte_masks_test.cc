#include "core/list_reading/byte_masks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ostrelle {
namespace {

// Bit i set where a line ends at block[i], worked out one byte at a time
// from the rule: a CR, an LF that follows neither a CR nor the end-of-text
// byte, the end-of-text byte.
uint64_t LineEndsOneByOne(const char* block, bool follows) {
  uint64_t line_ends = 0;
  for (int i = 0; i < 64; ++i) {
    const char before = i == 0 ? (follows ? '\r' : 'A') : block[i - 1];
    const bool after_end = before == '\r' || before == kEndOfText;
    const char c = block[i];
    if (c == '\r' || (c == '\n' && !after_end) || c == kEndOfText) line_ends |= uint64_t{1} << i;
  }
  return line_ends;
}

// Every byte value at every position of a block, among neighbours that are
// themselves line ends and blanks or not, after a CR and after anything
// else: the masks in use (SSE2 where the build has it) must be the portable
// loops', and both must mark exactly the bytes the rules name.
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
          if (block[i] == '\r' || block[i] == '\n' || block[i] == kEndOfText) {
            line_end_bytes |= uint32_t{1} << i;
          }
        }
        const std::string where = "background " + std::to_string(background) + ", byte " +
                                  std::to_string(value) + " at " + std::to_string(position);
        for (const bool follows : {false, true}) {
          SCOPED_TRACE(follows ? "after a CR" : "after no CR");
          const uint64_t line_ends = LineEndsOneByOne(block, follows);
          ASSERT_EQ(LineEndMask64(block, follows), line_ends) << where;
          ASSERT_EQ(PortableLineEndMask64(block, follows), line_ends) << where;
        }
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
