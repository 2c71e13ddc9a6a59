/*
 * Checks that MakeHereWriteBeside hands blocks from a maker to a writer in order, with and without
 * a second thread. NumberedBlocks builds a run whose blocks carry their own index and whose write
 * appends to one string, and Expected gives the text that string must hold afterwards. The other
 * tests replace make or write, mostly with wrappers around the numbered ones, to record threads,
 * wait, stop or throw. The strings and flags the callbacks fill are read only after the run has
 * returned or thrown.
 */
#include "cli/threads/written_beside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>

namespace ostrelle {
namespace {

// Block i holds "<i>;", so that the written text shows the order.
std::string Expected(int64_t blocks) {
  std::string text;
  // The semicolon keeps block 1 followed by block 0 apart from block 10. Expected(3) is "0;1;2;"
  // and Expected(0) is empty.
  for (int64_t i = 0; i < blocks; ++i) text += std::to_string(i) + ";";
  return text;
}

// The write callback keeps the pointer, so the string behind `written` must outlive the run. It
// appends without a lock and so relies on one write at a time.
WorkBeside<std::string> NumberedBlocks(int64_t blocks, bool beside, std::string* written) {
  WorkBeside<std::string> work;
  work.block_count = blocks;
  work.beside = beside;
  // Assigning replaces whatever the string held, so a block object used again carries nothing over
  // from an earlier index.
  work.make = [](int64_t index, std::string& block) { block = std::to_string(index) + ";"; };
  work.write = [written](int64_t index, std::string& block) {
    EXPECT_EQ(block, std::to_string(index) + ";");
    written->append(block);
    return true;
  };
  return work;
}

TEST(WrittenBesideTest, EveryBlockIsWrittenOnceInOrder) {
  for (const bool beside : {false, true}) {
    // With no blocks the run must still report success and leave the text empty.
    for (const int64_t blocks : {0, 1, 2, 3, 7, 100}) {
      SCOPED_TRACE(std::string(beside ? "beside, " : "alone, ") + std::to_string(blocks));
      std::string written;
      EXPECT_TRUE(MakeHereWriteBeside(NumberedBlocks(blocks, beside, &written)));
      EXPECT_EQ(written, Expected(blocks));
    }
  }
}

// The output is the same either way: only the threads tell the two apart.
TEST(WrittenBesideTest, BlocksAreMadeHereAndWrittenOnASecondThreadWhenThereAreTwoOrMore) {
  struct Case {
    bool beside;
    int64_t blocks;
    bool written_elsewhere;
  };
  // Asking for a second thread is not enough: a single block must still be written by the caller.
  for (const Case& c :
       {Case{true, 5, true}, Case{true, 2, true}, Case{true, 1, false}, Case{false, 5, false}}) {
    SCOPED_TRACE(std::string(c.beside ? "beside, " : "alone, ") + std::to_string(c.blocks));
    std::string written;
    WorkBeside<std::string> work = NumberedBlocks(c.blocks, c.beside, &written);
    std::mutex guard;
    std::set<std::thread::id> makers;
    std::set<std::thread::id> writers;
    // The wrappers below call these copies. Calling work.make or work.write from inside their own
    // replacements would recurse without end.
    const auto make_numbered = work.make;
    const auto write_numbered = work.write;
    work.make = [&](int64_t index, std::string& block) {
      {
        std::lock_guard<std::mutex> lock(guard);
        makers.insert(std::this_thread::get_id());
      }
      make_numbered(index, block);
    };
    work.write = [&](int64_t index, std::string& block) {
      {
        std::lock_guard<std::mutex> lock(guard);
        writers.insert(std::this_thread::get_id());
      }
      return write_numbered(index, block);
    };
    EXPECT_TRUE(MakeHereWriteBeside(work));
    EXPECT_EQ(written, Expected(c.blocks));
    EXPECT_EQ(makers, std::set<std::thread::id>{std::this_thread::get_id()});
    // An assertion rather than an expectation, since the next line dereferences the first element
    // and the set must not be empty.
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_EQ(*writers.begin() != std::this_thread::get_id(), c.written_elsewhere);
  }
}

// The point of the second thread: block 1 is made while block 0 is still
// being written. Done one after the other, the write would wait in vain.
TEST(WrittenBesideTest, TheNextBlockIsMadeWhileOneIsWritten) {
  std::string written;
  WorkBeside<std::string> work = NumberedBlocks(3, /*beside=*/true, &written);
  std::promise<void> second_made;
  std::future<void> second_made_seen = second_made.get_future();
  const auto make_numbered = work.make;
  const auto write_numbered = work.write;
  work.make = [&](int64_t index, std::string& block) {
    make_numbered(index, block);
    // A promise can be set only once, so this also relies on block 1 being made a single time.
    if (index == 1) second_made.set_value();
  };
  bool overlapped = false;
  work.write = [&](int64_t index, std::string& block) {
    if (index == 0) {
      // The wait ends as soon as block 1 is made. The limit turns a run without overlap into a
      // failed expectation instead of a hang.
      overlapped = second_made_seen.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    return write_numbered(index, block);
  };
  EXPECT_TRUE(MakeHereWriteBeside(work));
  EXPECT_TRUE(overlapped);
  EXPECT_EQ(written, Expected(3));
}

TEST(WrittenBesideTest, AWriteThatSaysStopEndsTheRunThere) {
  for (const bool beside : {false, true}) {
    // Block 49 is the last of the 50, so a stop there must be reported as false although no block
    // is left out.
    for (const int64_t stop_at : {0, 1, 4, 49}) {
      SCOPED_TRACE(std::string(beside ? "beside, " : "alone, ") + std::to_string(stop_at));
      std::string written;
      WorkBeside<std::string> work = NumberedBlocks(50, beside, &written);
      std::atomic<int64_t> last_made{-1};
      work.make = [&last_made](int64_t index, std::string& block) {
        last_made = index;
        block = std::to_string(index) + ";";
      };
      work.write = [&written, stop_at](int64_t index, std::string& block) {
        // The block is appended before the stop is returned, so it counts as written: stopping at
        // 4 leaves "0;1;2;3;4;", which is Expected(5).
        written.append(block);
        return index != stop_at;
      };
      EXPECT_FALSE(MakeHereWriteBeside(work));
      EXPECT_EQ(written, Expected(stop_at + 1));
      // No more is made than the block after the stopped one: the maker
      // is never more than one block ahead of the writer.
      EXPECT_LE(last_made, stop_at + (beside ? 1 : 0));
    }
  }
}

TEST(WrittenBesideTest, WantOfMemoryInMakingOrWritingEndsTheRunWithBadAlloc) {
  for (const bool beside : {false, true}) {
    for (const bool in_writing : {false, true}) {
      for (const int64_t failing : {0, 1, 5}) {
        SCOPED_TRACE(std::string(beside ? "beside, " : "alone, ") +
                     (in_writing ? "writing " : "making ") + std::to_string(failing));
        std::string written;
        WorkBeside<std::string> work = NumberedBlocks(30, beside, &written);
        const auto make_numbered = work.make;
        const auto write_numbered = work.write;
        work.make = [&](int64_t index, std::string& block) {
          if (!in_writing && index == failing) throw std::bad_alloc();
          make_numbered(index, block);
        };
        work.write = [&](int64_t index, std::string& block) {
          // Thrown before the append, so the failing block never reaches the text. When beside is
          // set, the exception must still come out of the call on the test's own thread.
          if (in_writing && index == failing) throw std::bad_alloc();
          return write_numbered(index, block);
        };
        EXPECT_THROW(MakeHereWriteBeside(work), std::bad_alloc);
        // Blocks before the failed one may have been written, none after it.
        EXPECT_EQ(Expected(failing).compare(0, written.size(), written), 0) << written;
        EXPECT_LE(written.size(), Expected(failing).size());
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
