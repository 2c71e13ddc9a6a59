#include "core/output_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_files.h"

namespace ostrelle {
namespace {

constexpr size_t kSize = OutputBuffer::kSize;

// Pieces around the buffer's size, among them blocks that go to the file
// without being copied, must reach it whole and in the order appended.
TEST(OutputBufferTest, EveryPieceReachesTheFileWholeAndInOrder) {
  const std::vector<std::vector<size_t>> cases = {
      {10, kSize},                  // collected bytes, then a block that skips the buffer
      {1, kSize + 5, 3},            // the same, and collecting again after it
      {kSize - 1, 2},               // a piece that fills the buffer and spills over
      {kSize, 1},                   // a full buffer's worth at once, then more
      {kSize / 2, kSize / 2, kSize / 2},
      {kSize - 1, kSize - 1, kSize - 1},
  };
  for (const std::vector<size_t>& sizes : cases) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    MemoryOutputFile file;
    OutputBuffer buffer(file);
    std::string expected;
    char letter = 'a';
    for (size_t size : sizes) {
      const std::string piece(size, letter++);
      buffer.Append(piece);
      expected += piece;
    }
    buffer.Flush();
    EXPECT_TRUE(buffer.ok());
    ASSERT_EQ(file.bytes().size(), expected.size());
    EXPECT_TRUE(file.bytes() == expected) << "the pieces reached the file out of order";
  }
}

}  // namespace
}  // namespace ostrelle
