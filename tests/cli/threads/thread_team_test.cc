#include "cli/threads/thread_team.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ostrelle {
namespace {

TEST(ThreadTeamTest, EveryMemberWorksOnceARoundOnThreadsOfTheirOwn) {
  for (const int asked : {1, 2, 3, 8}) {
    SCOPED_TRACE(std::to_string(asked) + " members asked");
    ThreadTeam team(asked);
    ASSERT_GE(team.size(), 1);
    ASSERT_LE(team.size(), asked);
    for (int round = 0; round < 50; ++round) {
      std::mutex guard;
      std::vector<int> members;
      std::set<std::thread::id> threads;
      team.Run([&](int member) {
        std::lock_guard<std::mutex> lock(guard);
        members.push_back(member);
        threads.insert(std::this_thread::get_id());
      });
      std::set<int> distinct(members.begin(), members.end());
      ASSERT_EQ(members.size(), static_cast<size_t>(team.size()));
      ASSERT_EQ(distinct.size(), members.size());
      ASSERT_EQ(*distinct.rbegin(), team.size() - 1);
      ASSERT_EQ(threads.size(), members.size());
      ASSERT_TRUE(threads.count(std::this_thread::get_id()));
    }
  }
}

// Run returns only once every member has: what they wrote is there to read.
TEST(ThreadTeamTest, RunReturnsOnceEveryMemberHasReturned) {
  ThreadTeam team(4);
  std::vector<int> done(static_cast<size_t>(team.size()), 0);
  for (int round = 1; round <= 100; ++round) {
    team.Run([&done, round](int member) {
      if (member != 0) std::this_thread::yield();
      done[static_cast<size_t>(member)] = round;
    });
    for (const int value : done) ASSERT_EQ(value, round);
  }
}

// Members and the caller watch for each other a moment and then sleep: a
// round after a pause wakes sleeping members, and a member's long work a
// sleeping caller, and rounds that follow at once find both awake.
TEST(ThreadTeamTest, RoundsMeetWhetherTheOthersWatchOrSleep) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    milliseconds pause_before;  // on the caller, before each round
    milliseconds member_work;   // on every member but the caller
  };
  for (const Case& c : {Case{"at once", milliseconds(0), milliseconds(0)},
                        Case{"after a pause", milliseconds(20), milliseconds(0)},
                        Case{"long work", milliseconds(0), milliseconds(20)},
                        Case{"both", milliseconds(20), milliseconds(20)}}) {
    SCOPED_TRACE(c.name);
    ThreadTeam team(4);
    std::vector<int> done(static_cast<size_t>(team.size()), 0);
    for (int round = 1; round <= 4; ++round) {
      std::this_thread::sleep_for(c.pause_before);
      team.Run([&done, &c, round](int member) {
        if (member != 0) std::this_thread::sleep_for(c.member_work);
        done[static_cast<size_t>(member)] = round;
      });
      for (const int value : done) ASSERT_EQ(value, round);
    }
  }
}

TEST(ThreadTeamTest, ForEachTakesEveryIndexOnce) {
  ThreadTeam team(3);
  for (const int64_t count : {0, 1, 2, 3, 1000}) {
    SCOPED_TRACE(count);
    std::vector<std::atomic<int>> taken(static_cast<size_t>(count));
    std::atomic<bool> member_in_range{true};
    team.ForEach(count, [&](int64_t index, int member) {
      ++taken[static_cast<size_t>(index)];
      if (member < 0 || member >= team.size()) member_in_range = false;
    });
    for (const std::atomic<int>& times : taken) ASSERT_EQ(times.load(), 1);
    EXPECT_TRUE(member_in_range);
  }
}

// A member out of memory ends the round as a failure once all are done,
// and the team works on.
TEST(ThreadTeamTest, WantOfMemoryIsThrownOnceEveryMemberIsDone) {
  ThreadTeam team(3);
  for (int failing = 0; failing < team.size(); ++failing) {
    SCOPED_TRACE(failing);
    std::atomic<int> finished{0};
    EXPECT_THROW(team.Run([&](int member) {
      if (member == failing) throw std::bad_alloc();
      std::this_thread::yield();
      ++finished;
    }),
                 std::bad_alloc);
    EXPECT_EQ(finished.load(), team.size() - 1);
    std::atomic<int> worked{0};
    team.Run([&worked](int) { ++worked; });
    EXPECT_EQ(worked.load(), team.size());
  }
}

// Block i holds "<i>;", so that the written text shows the order.
std::string Expected(int64_t blocks) {
  std::string text;
  for (int64_t i = 0; i < blocks; ++i) text += std::to_string(i) + ";";
  return text;
}

// What one MakeAndWriteInOrder run did: the text written, the blocks made
// (each index's count) and the threads that made them.
struct BlocksSeen {
  std::mutex guard;
  std::string written;
  std::vector<int> made;
  std::set<std::thread::id> makers;
};

BlockWork NumberedBlocks(int64_t blocks, int threads, int64_t stop_at, BlocksSeen& seen) {
  seen.made.assign(static_cast<size_t>(blocks), 0);
  BlockWork work;
  work.block_count = blocks;
  work.threads = threads;
  work.make = [&seen](int64_t index, GrowingBuffer& block) {
    EXPECT_TRUE(block.bytes().empty());
    {
      std::lock_guard<std::mutex> lock(seen.guard);
      ++seen.made[static_cast<size_t>(index)];
      seen.makers.insert(std::this_thread::get_id());
    }
    block.Append(std::to_string(index) + ";");
  };
  work.write = [&seen, stop_at](int64_t index, std::string_view bytes) {
    EXPECT_EQ(bytes, std::to_string(index) + ";");
    seen.written.append(bytes);  // one write at a time, so no lock
    return index != stop_at;
  };
  return work;
}

// Each maker makes every threads-th block, so every thread asked for makes
// one at least when there are blocks enough: a run that quietly keeps to
// one thread writes the same bytes and only the count of makers notices.
// A maker makes its next block before its turn to write comes, so a stop
// leaves blocks made past it, at most one a maker.
TEST(MakeAndWriteInOrderTest, EveryBlockIsWrittenOnceInOrderUntilAWriteSaysStop) {
  constexpr int64_t kNoStop = -1;
  struct Case {
    const char* name;
    int threads;
    int64_t blocks;
    int64_t stop_at;
  };
  for (const Case& c : {Case{"one thread", 1, 7, kNoStop},
                        Case{"two threads", 2, 7, kNoStop},
                        Case{"several threads", 5, 100, kNoStop},
                        Case{"as many threads as blocks", 5, 5, kNoStop},
                        Case{"more threads than blocks", 8, 3, kNoStop},
                        Case{"one block, several threads", 4, 1, kNoStop},
                        Case{"no blocks, one thread", 1, 0, kNoStop},
                        Case{"no blocks, several threads", 4, 0, kNoStop},
                        Case{"one thread, stop at the first", 1, 50, 0},
                        Case{"one thread, stop within", 1, 50, 17},
                        Case{"two threads, stop at the first", 2, 50, 0},
                        Case{"two threads, stop within", 2, 50, 17},
                        Case{"several threads, stop at the first", 5, 50, 0},
                        Case{"several threads, stop within", 5, 50, 17},
                        Case{"several threads, stop at the last", 5, 50, 49},
                        Case{"more threads than blocks, stop", 8, 3, 1}}) {
    SCOPED_TRACE(c.name);
    BlocksSeen seen;
    const bool stops = c.stop_at != kNoStop;
    EXPECT_EQ(MakeAndWriteInOrder(NumberedBlocks(c.blocks, c.threads, c.stop_at, seen)), !stops);
    EXPECT_EQ(seen.written, Expected(stops ? c.stop_at + 1 : c.blocks));
    const int64_t makers = std::min<int64_t>(c.threads, c.blocks);
    EXPECT_EQ(seen.makers.size(), static_cast<size_t>(makers));
    for (int64_t index = 0; index < c.blocks; ++index) {
      SCOPED_TRACE("block " + std::to_string(index));
      const int made = seen.made[static_cast<size_t>(index)];
      if (!stops || index <= c.stop_at) {
        EXPECT_EQ(made, 1);
      } else {
        if (index > c.stop_at + makers) {
          EXPECT_EQ(made, 0) << "made past each maker's next block";
        } else {
          EXPECT_LE(made, 1);
        }
      }
    }
  }
}

TEST(MakeAndWriteInOrderTest, WantOfMemoryInMakingOrWritingEndsTheRunWithBadAlloc) {
  for (const int threads : {1, 2, 3}) {
    for (const bool in_write : {false, true}) {
      for (const int64_t failing : {0, 1, 5}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, " + (in_write ? "writing" : "making") +
                     " block " + std::to_string(failing));
        BlocksSeen seen;
        BlockWork work = NumberedBlocks(30, threads, /*stop_at=*/-1, seen);
        const auto make_numbered = work.make;
        const auto write_numbered = work.write;
        work.make = [&](int64_t index, GrowingBuffer& block) {
          if (!in_write && index == failing) throw std::bad_alloc();
          make_numbered(index, block);
        };
        work.write = [&](int64_t index, std::string_view bytes) {
          if (in_write && index == failing) throw std::bad_alloc();
          return write_numbered(index, bytes);
        };
        EXPECT_THROW(MakeAndWriteInOrder(work), std::bad_alloc);
        // Every block before the failed one is written, none after it.
        EXPECT_EQ(seen.written, Expected(failing));
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
