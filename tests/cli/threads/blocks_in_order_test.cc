/*
 * Checks that MakeAndWriteInOrder makes blocks on several threads yet writes them one by one in
 * the order of their index. A BlockWork carries the counts and two callbacks: make fills the
 * buffer for an index, and write takes the bytes and says whether to go on. NumberedBlocks builds
 * the usual work, some tests swap one callback, and the written text is compared with Expected.
 */
#include "cli/threads/blocks_in_order.h"

#include <gtest/gtest.h>

#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

namespace ostrelle {
namespace {

// Block i holds "<i>;", so that the written text shows the order.
std::string Expected(int64_t blocks) {
  // Expected(3) is "0;1;2;", and Expected(0) is empty.
  std::string text;
  for (int64_t i = 0; i < blocks; ++i) text += std::to_string(i) + ";";
  return text;
}

// The returned work keeps the pointer, so the string must outlive every run of it.
BlockWork NumberedBlocks(int64_t blocks, int threads, std::string* written) {
  BlockWork work;
  work.block_count = blocks;
  work.threads = threads;
  work.make = [](int64_t index, GrowingBuffer& block) {
    // Bytes left over from an earlier block would end up in front of this one, so a buffer must
    // arrive empty.
    ASSERT_TRUE(block.bytes().empty());
    block.Append(std::to_string(index) + ";");
  };
  work.write = [written](int64_t index, std::string_view bytes) {
    EXPECT_EQ(bytes, std::to_string(index) + ";");
    // There is no lock here: the append relies on writes coming one at a time.
    written->append(bytes);
    return true;
  };
  return work;
}

TEST(BlocksInOrderTest, EveryBlockIsWrittenOnceInOrderOnAnyNumberOfThreads) {
  for (const int threads : {1, 2, 3, 5}) {
    // Includes no blocks at all and fewer blocks than threads.
    for (const int64_t blocks : {0, 1, 2, 3, 7, 100}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(blocks) + " blocks");
      std::string written;
      EXPECT_TRUE(MakeAndWriteInOrder(NumberedBlocks(blocks, threads, &written)));
      EXPECT_EQ(written, Expected(blocks));
    }
  }
}

// Each maker makes every threads-th block, so every thread asked for makes
// at least one when there are blocks enough: a run that quietly keeps to one
// thread writes the same bytes and only this notices.
TEST(BlocksInOrderTest, TheBlocksAreMadeOnAsManyThreadsAsAskedAndNoMoreThanBlocks) {
  struct Case {
    int threads;
    int64_t blocks;
    size_t making_threads;
  };
  for (const Case& c : {Case{1, 6, 1}, Case{2, 6, 2}, Case{3, 6, 3}, Case{3, 2, 2}, Case{5, 5, 5}}) {
    SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.blocks) + " blocks");
    std::string written;
    BlockWork work = NumberedBlocks(c.blocks, c.threads, &written);
    // Making threads run at the same time and share the set, so it needs the guard.
    std::mutex guard;
    std::set<std::thread::id> makers;
    // This must be a copy: work.make is replaced next, and through a reference the new function
    // would call itself.
    const auto make_numbered = work.make;
    work.make = [&](int64_t index, GrowingBuffer& block) {
      {
        // Held for the insert alone, so that the threads can still make their blocks side by side.
        std::lock_guard<std::mutex> lock(guard);
        makers.insert(std::this_thread::get_id());
      }
      make_numbered(index, block);
    };
    EXPECT_TRUE(MakeAndWriteInOrder(work));
    EXPECT_EQ(written, Expected(c.blocks));
    EXPECT_EQ(makers.size(), c.making_threads);
  }
}

TEST(BlocksInOrderTest, AWriteThatSaysStopEndsTheRunThere) {
  for (const int threads : {1, 2, 3}) {
    // Block 49 is the last of the 50, so even a stop with nothing left to write has to be reported
    // as false.
    for (const int64_t stop_at : {0, 1, 4, 49}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, stop at " + std::to_string(stop_at));
      std::string written;
      BlockWork work = NumberedBlocks(50, threads, &written);
      work.write = [&written, stop_at](int64_t index, std::string_view bytes) {
        written.append(bytes);
        return index != stop_at;
      };
      EXPECT_FALSE(MakeAndWriteInOrder(work));
      // The block whose write says stop has already been appended, hence the + 1: a stop at 4
      // leaves "0;1;2;3;4;".
      EXPECT_EQ(written, Expected(stop_at + 1));
    }
  }
}

TEST(BlocksInOrderTest, ABlockThatCannotBeMadeForWantOfMemoryEndsTheRunWithBadAlloc) {
  for (const int threads : {1, 2, 3}) {
    for (const int64_t failing : {0, 1, 5}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, block " + std::to_string(failing));
      std::string written;
      BlockWork work = NumberedBlocks(30, threads, &written);
      work.make = [failing](int64_t index, GrowingBuffer& block) {
        // Thrown inside make, possibly on another thread, and it has to reach the caller of
        // MakeAndWriteInOrder.
        if (index == failing) throw std::bad_alloc();
        block.Append(std::to_string(index) + ";");
      };
      EXPECT_THROW(MakeAndWriteInOrder(work), std::bad_alloc);
      // Blocks before the failed one may have been written, none after it.
      EXPECT_EQ(Expected(failing).compare(0, written.size(), written), 0) << written;
    }
  }
}

}  // namespace
}  // namespace ostrelle
