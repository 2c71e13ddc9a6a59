#include "cli/unique/tries/plain_tries_on_team.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/unique/names/distinct_names.h"
#include "core/full_name_draws.h"
#include "tests/cli/unique/names_by_id_fixtures.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// The lines a window holds, as the trier takes them: a case past it
// crosses from one window to the next.
constexpr int64_t kWindowLines = int64_t{1} << 18;

struct Lists {
  Lists(int first_names, int surname_count)
      : surnames(UnevenTable("S", surname_count)),
        female(UnevenTable("F", first_names)),
        male(UnevenTable("M", first_names + 7)),
        surname_ids(FindDistinctNames(surnames, {})),
        female_ids(FindDistinctNames(female, {})),
        male_ids(FindDistinctNames(male, {})) {}

  static SlotIds Of(const NameTable& table, const DistinctNames& names) {
    return SlotIds{DrawnSlotCount(table), names.slot_ids.data()};
  }
  PlainLineIds Lines(bool either) const {
    if (!either) return PlainLineIds(Of(surnames, surname_ids), Of(male, male_ids));
    return PlainLineIds(Of(surnames, surname_ids), Of(female, female_ids), Of(male, male_ids));
  }
  // Both tables' first names share one numbering only in a real run; here
  // the larger table's ids cover both.
  FullNameBits EmptyTable() const {
    return FullNameBits(male_ids.size(), surname_ids.size(), FullNameBits::Layout::kDense);
  }

  NameTable surnames;
  NameTable female;
  NameTable male;
  DistinctNames surname_ids;
  DistinctNames female_ids;
  DistinctNames male_ids;
};

struct Tried {
  std::vector<FullNameIds> names;
  PlainTriesOutcome outcome;
};

// The lines tried one after another, as a run on one thread tries them.
Tried TriedInTurn(const PlainLineIds& line_ids, RandomSequence start, int64_t wanted,
                  int32_t misses_to_stop,
                  std::set<std::pair<int32_t, int32_t>> given = {}) {
  Tried tried;
  int32_t misses = 0;
  RandomSequence source = start;
  for (int64_t line = 0; tried.outcome.names < wanted; ++line) {
    FullNameIds drawn{};
    line_ids.Draw(source, &drawn, 1);
    const bool gave = drawn.first_id != kNoName && drawn.surname_id != kNoName &&
                      given.insert({drawn.first_id, drawn.surname_id}).second;
    tried.outcome.lines_tried = line + 1;
    if (gave) {
      tried.names.push_back(drawn);
      ++tried.outcome.names;
      misses = 0;
    } else if (++misses == misses_to_stop) {
      tried.outcome.ended_by_misses = true;
      break;
    }
  }
  return tried;
}

Tried TriedOnTeam(const PlainLineIds& line_ids, RandomSequence start, int64_t wanted,
                  int32_t misses_to_stop, FullNameBits& given, ThreadTeam& team,
                  int64_t windows_to_take = -1) {
  Tried tried;
  PlainTries tries;
  tries.line_ids = &line_ids;
  tries.lines_start = start;
  tries.given = &given;
  tries.wanted = wanted;
  tries.misses_to_stop = misses_to_stop;
  struct Share {
    int64_t names_before = 0;
    std::vector<FullNameIds> names;
  };
  std::vector<Share> made(static_cast<size_t>(team.size()));
  tries.names.make = [&made](int member, const FullNameIds* names, int64_t count,
                             int64_t names_before) {
    Share& share = made[static_cast<size_t>(member)];
    share.names_before = names_before;
    share.names.assign(names, names + count);
  };
  int64_t windows = 0;
  tries.names.write = [&](int64_t names) {
    const size_t before = tried.names.size();
    for (const Share& share : made) {
      // Each member's share follows the shares before it.
      EXPECT_EQ(share.names_before, static_cast<int64_t>(tried.names.size()));
      tried.names.insert(tried.names.end(), share.names.begin(), share.names.end());
    }
    EXPECT_EQ(static_cast<int64_t>(tried.names.size() - before), names);
    return ++windows != windows_to_take;
  };
  tried.outcome = TryPlainLinesOnTeam(tries, team);
  return tried;
}

std::set<std::pair<int32_t, int32_t>> PairsOf(const std::vector<FullNameIds>& names) {
  std::set<std::pair<int32_t, int32_t>> pairs;
  for (const FullNameIds& name : names) pairs.insert({name.first_id, name.surname_id});
  return pairs;
}

std::set<std::pair<int32_t, int32_t>> PairsIn(const FullNameBits& given) {
  std::set<std::pair<int32_t, int32_t>> pairs;
  given.ForEach([&pairs](int32_t first, int32_t surname) { pairs.insert({first, surname}); });
  return pairs;
}

// Whatever the team, the names, the line where the tries end and the table
// they leave are those of the lines tried one by one: ending at the count or
// where plain draws stop, in the first slice or a later one, in the
// first window or a later one.
TEST(PlainTriesOnTeamTest, TheNamesAndTheEndAreThoseOfTryingTheLinesInTurn) {
  struct Case {
    const char* what;
    int first_names;
    int surnames;
    bool either;
    int64_t wanted;
    int32_t misses;
    // What the case must come to, to show what it is for: whether plain
    // draws stop or the count is reached, and how far that is.
    bool stops;
    int64_t lines_at_least;
  };
  const Case cases[] = {
      {"one name", 40, 300, false, 1, 32, false, 1},
      {"the count in the first slice", 60, 300, false, 5000, 32, false, 5000},
      {"stopping on small lists", 40, 300, false, 1000000, 32, true, 1},
      {"stopping on small lists, either sex", 40, 300, true, 1000000, 32, true, 1},
      {"stopping at the first miss", 300, 300, false, 1000000, 1, true, 1},
      {"stopping after a few misses, past the first slice", 500, 1500, false, 1000000, 6,
       true, 40000},
      {"the count in a later window", 700, 700, false, 200000, 32, false, kWindowLines},
      {"stopping in a later window", 700, 700, true, 1000000, 20, true, kWindowLines},
  };
  const int team_sizes[] = {1, 2, 3, 7};
  for (const Case& c : cases) {
    const Lists lists(c.first_names, c.surnames);
    const PlainLineIds line_ids = lists.Lines(c.either);
    for (const float seed : {1.0f, 4711.25f}) {
      const RandomSequence start(seed);
      const Tried expected = TriedInTurn(line_ids, start, c.wanted, c.misses);
      ASSERT_EQ(expected.outcome.ended_by_misses, c.stops) << c.what;
      ASSERT_GE(expected.outcome.lines_tried, c.lines_at_least) << c.what;
      for (const int members : team_sizes) {
        SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed) + ", " +
                     std::to_string(members) + " members");
        ThreadTeam team(members);
        FullNameBits given = lists.EmptyTable();
        const Tried tried = TriedOnTeam(line_ids, start, c.wanted, c.misses, given, team);
        ExpectSameFullNameIds(tried.names, expected.names, "name");
        EXPECT_EQ(tried.outcome.names, expected.outcome.names);
        EXPECT_EQ(tried.outcome.lines_tried, expected.outcome.lines_tried);
        EXPECT_EQ(tried.outcome.ended_by_misses, expected.outcome.ended_by_misses);
        EXPECT_FALSE(tried.outcome.stopped);
        EXPECT_EQ(PairsIn(given), PairsOf(expected.names));
      }
    }
  }
}

// A name given before the tries is a miss, as any line whose name was given.
TEST(PlainTriesOnTeamTest, NamesGivenBeforeAreMisses) {
  const Lists lists(60, 300);
  const PlainLineIds line_ids = lists.Lines(false);
  const Tried before = TriedInTurn(line_ids, RandomSequence(2.0f), 3000, 32);
  const RandomSequence start(9.0f);
  const Tried expected = TriedInTurn(line_ids, start, 5000, 32, PairsOf(before.names));
  ThreadTeam team(3);
  FullNameBits given = lists.EmptyTable();
  for (const FullNameIds& name : before.names) given.Add(name.first_id, name.surname_id);
  const Tried tried = TriedOnTeam(line_ids, start, 5000, 32, given, team);
  ExpectSameFullNameIds(tried.names, expected.names, "name");
  EXPECT_EQ(tried.outcome.lines_tried, expected.outcome.lines_tried);
}

// A window whose names cannot be written ends the tries there, and the
// table holds the names handed out, not those of the window tried beside.
TEST(PlainTriesOnTeamTest, ATakeThatSaysStopEndsTheTriesAfterItsWindow) {
  const Lists lists(700, 700);
  const PlainLineIds line_ids = lists.Lines(false);
  const RandomSequence start(3.0f);
  ThreadTeam team(2);
  FullNameBits given = lists.EmptyTable();
  const Tried tried = TriedOnTeam(line_ids, start, 400000, 32, given, team, /*windows_to_take=*/1);
  EXPECT_TRUE(tried.outcome.stopped);
  EXPECT_FALSE(tried.outcome.ended_by_misses);
  EXPECT_EQ(tried.outcome.lines_tried, kWindowLines);
  const Tried expected = TriedInTurn(line_ids, start, tried.outcome.names, 32);
  ExpectSameFullNameIds(tried.names, expected.names, "name");
  EXPECT_EQ(PairsIn(given), PairsOf(expected.names));
}

}  // namespace
}  // namespace ostrelle
