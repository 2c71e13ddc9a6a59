#include "core/growing_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/output_buffer.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

TEST(GrowingBufferTest, KeepsEveryByteAsItGrowsAndClearsForTheNextBlock) {
  GrowingBuffer buffer;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    const std::string piece = std::to_string(i) + (i % 7 == 0 ? std::string(5000, 'x') : ",");
    buffer.Append(piece);
    expected += piece;
  }
  EXPECT_EQ(buffer.bytes(), expected);
  buffer.Clear();
  EXPECT_EQ(buffer.bytes(), "");
  buffer.Append("again");
  EXPECT_EQ(buffer.bytes(), "again");
}

TEST(GrowingBufferTest, KeepsWhatItHeldWhenItGrows) {
  // What it holds when it grows: a single byte, two, and its first block full.
  for (const size_t held : {size_t{1}, size_t{2}, size_t{4096}}) {
    GrowingBuffer buffer;
    const std::string before(held, 'a');
    buffer.Append(before);
    const std::string after(10000, 'b');
    buffer.Append(after);
    EXPECT_EQ(buffer.bytes(), before + after) << held << " bytes held";
  }
}

// An empty view may carry no pointer, and a buffer that has not grown has
// none either; the sanitizers see a copy that hands either on.
TEST(GrowingBufferTest, AppendingNothingCollectsNothingInEitherBuffer) {
  GrowingBuffer growing;
  growing.Append(std::string_view());
  EXPECT_EQ(growing.bytes(), "");
  growing.Append("names");
  growing.Append(std::string_view());
  EXPECT_EQ(growing.bytes(), "names");

  MemoryOutputFile file;
  OutputBuffer fixed(file);
  fixed.Append(std::string_view());
  fixed.Append(growing.bytes());
  fixed.Flush();
  EXPECT_EQ(file.bytes(), "names");
}

TEST(GrowingBufferTest, ClaimedAndReservedRoomCountsOnlyWhatIsCollected) {
  GrowingBuffer buffer;
  buffer.Append("ab");
  char* room = buffer.Claim(3);
  room[0] = 'c';
  room[1] = 'd';
  room[2] = 'e';
  // The overrun behind a claim may be written without being collected.
  for (size_t i = 0; i < GrowingBuffer::kClaimOverrun; ++i) room[3 + i] = '!';
  EXPECT_EQ(buffer.bytes(), "abcde");
  char* reserved = buffer.Reserve(100000);
  for (int i = 0; i < 100000; ++i) reserved[i] = 'y';
  EXPECT_EQ(buffer.bytes(), "abcde");
  buffer.CollectTo(reserved + 4);
  EXPECT_EQ(buffer.bytes(), "abcdeyyyy");
}

}  // namespace
}  // namespace ostrelle
