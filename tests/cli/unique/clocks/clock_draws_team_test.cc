// ClockDraws run on teams of threads: the names, and the bits of the names
// given, are those of the calling thread alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/threads/thread_team.h"
#include "cli/unique/clocks/clock_draws.h"
#include "cli/unique/names/full_name_bits.h"

namespace ostrelle {
namespace {

using Pair = std::pair<int32_t, int32_t>;

struct Lists {
  const char* what;
  std::vector<int64_t> first;
  std::vector<int64_t> last;
  std::vector<int64_t> female;
  std::vector<Pair> given_before;
};

// Weights of many groups, so that there are hundreds of classes of very
// different sizes and rates, more than the class ranges a team cuts them into.
std::vector<int64_t> SpreadWeights(int count, int64_t multiplier, int64_t spread) {
  std::vector<int64_t> weights;
  for (int64_t i = 0; i < count; ++i) weights.push_back(1 + (i * i * multiplier) % spread);
  return weights;
}

std::vector<Lists> AllLists() {
  std::vector<Lists> lists;
  lists.push_back({"many classes", SpreadWeights(40, 7, 97), SpreadWeights(300, 1, 301), {}, {}});
  Lists two_tables{"a run of two tables", SpreadWeights(30, 3, 50), SpreadWeights(200, 5, 199),
                   {}, {}};
  for (size_t i = 0; i < two_tables.first.size(); ++i) {
    two_tables.female.push_back(i % 3 == 0 ? 0 : i % 3 == 1 ? two_tables.first[i]
                                                            : two_tables.first[i] / 2);
  }
  lists.push_back(two_tables);
  Lists given{"names given before", SpreadWeights(25, 11, 1000), SpreadWeights(250, 13, 5000), {},
              {}};
  // Whole rows and words given, so that some classes start nearly used up
  // and are listed at once.
  for (int32_t surname = 0; surname < 250; ++surname) given.given_before.push_back({3, surname});
  for (int32_t first = 0; first < 25; ++first) {
    for (int32_t surname = 64; surname < 128; ++surname) {
      given.given_before.push_back({first, surname});
    }
  }
  lists.push_back(given);
  return lists;
}

struct RungNames {
  std::vector<Pair> names;
  std::vector<bool> female;
  std::set<Pair> bits;  // the pairs marked given when the names were taken
};

// The first `count` names of the lists' clocks for `seed`, on `team`.
RungNames RunOf(const Lists& lists, uint64_t seed, int64_t count, ThreadTeam* team,
          FullNameBits::Layout layout = FullNameBits::Layout::kDense) {
  FullNameBits given(static_cast<int32_t>(lists.first.size()),
                     static_cast<int32_t>(lists.last.size()), layout);
  for (const Pair& pair : lists.given_before) given.Add(pair.first, pair.second);
  ClockDraws clocks(lists.first, lists.last, lists.female, given, seed, team);
  RungNames run;
  for (int64_t i = 0; i < count; ++i) {
    const ClockDrawnName name = clocks.Next();
    run.names.push_back({name.first_id, name.surname_id});
    run.female.push_back(name.female);
  }
  given.ForEach([&run](int32_t first_id, int32_t surname_id) {
    run.bits.insert({first_id, surname_id});
  });
  return run;
}

int64_t NamesOf(const Lists& lists) {
  std::set<Pair> before(lists.given_before.begin(), lists.given_before.end());
  return static_cast<int64_t>(lists.first.size() * lists.last.size() - before.size());
}

// To the last name, so that classes are listed in the middle of the run and
// then used up, band after band.
TEST(ClockDrawsTeamTest, ATeamRingsTheNamesOfOneThreadToTheLast) {
  for (const Lists& lists : AllLists()) {
    for (const uint64_t seed : {uint64_t{1}, uint64_t{0x5EED}, uint64_t{0xFFFFFFFFFFFF}}) {
      const RungNames alone = RunOf(lists, seed, NamesOf(lists), nullptr);
      ASSERT_EQ(std::set<Pair>(alone.names.begin(), alone.names.end()).size(), alone.names.size());
      for (const int members : {1, 2, 3, 7}) {
        SCOPED_TRACE(std::string(lists.what) + ", seed " + std::to_string(seed) + ", " +
                     std::to_string(members) + " members");
        ThreadTeam team(members);
        const RungNames on_team = RunOf(lists, seed, NamesOf(lists), &team);
        EXPECT_EQ(on_team.names, alone.names);
        EXPECT_EQ(on_team.female, alone.female);
      }
    }
  }
}

// Part way, the bits hold the names rung so far in every band, whether
// handed out yet or not: the same ones on a team.
TEST(ClockDrawsTeamTest, ATeamMarksTheNamesOneThreadMarks) {
  for (const Lists& lists : AllLists()) {
    const int64_t names = NamesOf(lists);
    for (const int64_t count : {int64_t{1}, names / 3, names - names / 10}) {
      const RungNames alone = RunOf(lists, 77, count, nullptr);
      for (const int members : {2, 7}) {
        SCOPED_TRACE(std::string(lists.what) + ", " + std::to_string(count) + " names, " +
                     std::to_string(members) + " members");
        ThreadTeam team(members);
        const RungNames on_team = RunOf(lists, 77, count, &team);
        EXPECT_EQ(on_team.names, alone.names);
        EXPECT_EQ(on_team.bits, alone.bits);
      }
    }
  }
}

// A sparse table grows as it is set, so it is set from one thread: the
// names are the same as without a team.
TEST(ClockDrawsTeamTest, ASparseTableGivesTheSameNamesWithATeam) {
  const Lists lists = AllLists()[0];
  const RungNames alone = RunOf(lists, 9, NamesOf(lists), nullptr, FullNameBits::Layout::kSparse);
  ThreadTeam team(7);
  const RungNames on_team = RunOf(lists, 9, NamesOf(lists), &team, FullNameBits::Layout::kSparse);
  EXPECT_EQ(on_team.names, alone.names);
  EXPECT_EQ(on_team.bits, alone.bits);
}

}  // namespace
}  // namespace ostrelle
