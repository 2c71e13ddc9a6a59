#include "cli/threads/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <string>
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

}  // namespace
}  // namespace ostrelle
