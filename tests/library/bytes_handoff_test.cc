// Bytes written on the writer's thread come out on the taker's whole and in
// order; the writer's failure and a want of memory reach the taker; a taker
// that leaves early stops the writer.

#include "library/bytes_handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>

#include "core/output_buffer.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// Writes `bytes` in writes of `step` bytes and closes the file.
WriteReport WriteInSteps(OutputFile& file, const std::string& bytes, size_t step) {
  WriteReport report;
  report.created = true;
  // The last write is cut to what is left. Empty `bytes` make no write at all, only the Close
  // below.
  for (size_t at = 0; at < bytes.size(); at += step) {
    const IoResult result = file.Write(bytes.data() + at, std::min(step, bytes.size() - at));
    // A refused write ends the run at once with its reason, and the report stays incomplete.
    if (!result.ok) {
      report.failure = result.reason;
      return report;
    }
  }
  const IoResult closed = file.Close();
  report.complete = closed.ok;
  report.failure = closed.reason;
  return report;
}

// With no thread of its own the handoff gives all three chunks' worth in a single Take. The text
// already in `taken` shows that Take appends and does not replace.
TEST(BytesHandoffTest, WithoutAThreadEveryByteComesOutAtOnce) {
  const std::string bytes = NumberedLines("kept", 3 * BytesHandoff::kChunkBytes);
  BytesHandoff handoff([&](OutputFile& file) { return WriteInSteps(file, bytes, 1000); },
                       /*own_thread=*/false);
  std::string taken = "before ";
  EXPECT_TRUE(handoff.Take(taken));
  EXPECT_EQ(FirstDifference(taken, "before " + bytes), "");
  EXPECT_FALSE(handoff.Take(taken));
  EXPECT_EQ(handoff.failure(), "");

  BytesHandoff failing(
      [](OutputFile& file) {
        file.Write("ab", 2);
        WriteReport report;
        report.failure = "the draws ran dry";
        return report;
      },
      /*own_thread=*/false);
  std::string some;
  // Bytes written before a failure are still handed out, so the taker asks for failure() after
  // taking.
  EXPECT_TRUE(failing.Take(some));
  EXPECT_EQ(some, "ab");
  EXPECT_EQ(failing.failure(), "the draws ran dry");
}

TEST(BytesHandoffTest, BytesComeOutWholeInOrderAChunkAtATime) {
  const std::string bytes = NumberedLines("handed over", 5 * BytesHandoff::kChunkBytes + 12345);
  BytesHandoff handoff([&](OutputFile& file) { return WriteInSteps(file, bytes, 1000); });
  std::string taken;
  int takes = 0;
  size_t largest = 0;
  // The chunk is cleared after each round because Take appends to it; otherwise earlier bytes
  // would be counted and added again.
  for (std::string chunk; handoff.Take(chunk); chunk.clear()) {
    ++takes;
    largest = std::max(largest, chunk.size());
    taken += chunk;
  }
  EXPECT_EQ(FirstDifference(taken, bytes), "");
  // Five takes, each under kChunkBytes + 1000, bring at most 5 * kChunkBytes + 4995 bytes, short
  // of the 12345 over five chunks asked for above, so a sixth is needed.
  EXPECT_GE(takes, 6);
  // A chunk may run past kChunkBytes, but by less than one write of 1000 bytes.
  EXPECT_LT(largest, BytesHandoff::kChunkBytes + 1000);
  EXPECT_EQ(handoff.failure(), "");
  std::string after;
  EXPECT_FALSE(handoff.Take(after));
  EXPECT_TRUE(after.empty());
}

TEST(BytesHandoffTest, AnEmptyRunEndsAfterOneEmptyChunk) {
  BytesHandoff handoff([](OutputFile& file) { return WriteInSteps(file, "", 1); });
  std::string taken;
  EXPECT_TRUE(handoff.Take(taken));
  EXPECT_EQ(taken, "");
  EXPECT_FALSE(handoff.Take(taken));
}

TEST(BytesHandoffTest, TheWritersFailureReachesTheTaker) {
  BytesHandoff handoff([](OutputFile& file) {
    file.Write("ab", 2);
    WriteReport report;
    report.created = true;
    report.failure = "the draws ran dry";
    return report;
  });
  std::string taken;
  while (handoff.Take(taken)) {
  }
  EXPECT_EQ(taken, "ab");
  EXPECT_EQ(handoff.failure(), "the draws ran dry");
}

TEST(BytesHandoffTest, AWantOfMemoryIsThrownToTheTaker) {
  // The return type is spelled out because a body that only throws would be deduced as void.
  BytesHandoff handoff([](OutputFile&) -> WriteReport { throw std::bad_alloc(); });
  std::string taken;
  EXPECT_THROW(
      {
        while (handoff.Take(taken)) {
        }
      },
      std::bad_alloc);
}

// The writer has no end of its own, so it returns only once a Write is refused. That happens when
// the handoff is destroyed at the end of the inner block.
TEST(BytesHandoffTest, ATakerThatLeavesEarlyStopsTheWriter) {
  // These are declared outside the block because the writer sets them while the handoff is being
  // destroyed. `reason` is a plain string, set before the atomic `stopped`, and is read only after
  // the block.
  std::atomic<bool> stopped{false};
  std::string reason;
  {
    BytesHandoff handoff([&](OutputFile& file) {
      const std::string block(4096, 'x');
      for (;;) {
        const IoResult result = file.Write(block.data(), block.size());
        if (!result.ok) {
          reason = result.reason;
          stopped = true;
          WriteReport report;
          report.failure = result.reason;
          return report;
        }
      }
    });
    std::string taken;
    ASSERT_TRUE(handoff.Take(taken));
    EXPECT_GE(taken.size(), BytesHandoff::kChunkBytes);
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(reason, "the names were no longer wanted");
}

}  // namespace
}  // namespace ostrelle
