/*
 * Checks the ids of drawn lines in two steps. PlainLineIds is first compared with lines built one
 * by one from the core's own draws and turned into ids here. LinesDrawnBeside, which hands out the
 * same lines in blocks, is then compared with PlainLineIds. Both comparisons hold only if the two
 * sides start from the same seed and take the random values in the same order.
 */
#include "cli/draws/full_name_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/threads/lines_drawn_beside.h"
#include "cli/unique/names/distinct_names.h"
#include "core/full_name_draws.h"
#include "tests/cli/unique/names_by_id_fixtures.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// The fields are initialised in the order of their declaration, and the ids are worked out from
// the tables, so the tables must stay above them.
struct Lists {
  NameTable surnames = UnevenTable("S", 300);
  NameTable female = UnevenTable("F", 40);
  NameTable male = UnevenTable("M", 60);
  DistinctNames surname_ids = FindDistinctNames(surnames, {});
  DistinctNames female_ids = FindDistinctNames(female, {});
  DistinctNames male_ids = FindDistinctNames(male, {});

  // Passes on a pointer into the names' own storage, so a Lists object has to outlive the line ids
  // made from it.
  static SlotIds Of(const NameTable& table, const DistinctNames& names) {
    return SlotIds{DrawnSlotCount(table), names.slot_ids.data()};
  }
  PlainLineIds OneTable() const {
    return PlainLineIds(Of(surnames, surname_ids), Of(male, male_ids));
  }
  PlainLineIds EitherTable() const {
    return PlainLineIds(Of(surnames, surname_ids), Of(female, female_ids), Of(male, male_ids));
  }

  // What a plain run's lines give, by the core's own draws: for --sex any
  // each line takes its sex first and then the lines of that sex's table.
  std::vector<FullNameIds> PlainRunLines(float seed, bool either, int count) const {
    // One source feeds both tables and the choice of sex. The values therefore have to be taken
    // strictly line by line, or every later line would change.
    RandomSequence source(seed);
    FullNameDraws male_lines(male, surnames, 0, source);
    FullNameDraws female_lines(female, surnames, 0, source);
    std::vector<FullNameIds> lines;
    for (int i = 0; i < count; ++i) {
      const Sex sex = either ? DrawSex(source) : Sex::kMale;
      const bool is_male = sex == Sex::kMale;
      const DrawnFullName drawn = is_male ? male_lines.Next() : female_lines.Next();
      const DistinctNames& first_ids = is_male ? male_ids : female_ids;
      // Slots are counted from 1 and slot_ids from 0, so slot 1 reads index 0.
      lines.push_back(
          FullNameIds{first_ids.slot_ids[static_cast<size_t>(drawn.first_name_slot - 1)],
                      surname_ids.slot_ids[static_cast<size_t>(drawn.surname_slot - 1)], sex});
    }
    return lines;
  }
};

TEST(PlainLineIdsTest, TheLinesArePlainRunLinesByTheirIdsInAnyStretches) {
  const Lists lists;
  for (const bool either : {false, true}) {
    for (const float seed : {1.0f, 86399.5f}) {
      SCOPED_TRACE(std::string(either ? "either sex, seed " : "one table, seed ") +
                   std::to_string(seed));
      const PlainLineIds lines = either ? lists.EitherTable() : lists.OneTable();
      // A line takes a value for its surname and one for its first name; with either sex it takes
      // one more for the sex.
      EXPECT_EQ(lines.values_per_line(), either ? 3u : 2u);
      // Stretches shorter and longer than the lines drawn at once.
      std::vector<FullNameIds> got(1000);
      RandomSequence source(seed);
      int drawn = 0;
      // The stretches add up to 1000. The source is carried from one to the next, so each Draw
      // must leave it exactly after the values its lines used, or the following stretch would
      // start wrong.
      for (const int stretch : {1, 127, 128, 129, 300, 315}) {
        lines.Draw(source, got.data() + drawn, stretch);
        drawn += stretch;
      }
      ASSERT_EQ(drawn, 1000);
      ExpectSameFullNameIds(got, lists.PlainRunLines(seed, either, 1000), "line");
    }
  }
}

TEST(LinesDrawnBesideTest, TheBlocksAreTheLinesInOrder) {
  const Lists lists;
  for (const bool either : {false, true}) {
    SCOPED_TRACE(either ? "either sex" : "one table");
    const PlainLineIds lines = either ? lists.EitherTable() : lists.OneTable();
    constexpr int kBlocks = 5;
    constexpr int kLines = kBlocks * LinesDrawnBeside::kBlockLines;
    // This sequence and the one given to beside have the same seed but are separate objects, so
    // drawing the expected lines does not move the other.
    RandomSequence here(3.0f);
    std::vector<FullNameIds> expected(kLines);
    lines.Draw(here, expected.data(), kLines);
    LinesDrawnBeside beside(lines, RandomSequence(3.0f));
    ASSERT_TRUE(beside.Start());
    std::vector<FullNameIds> got;
    for (int block = 0; block < kBlocks; ++block) {
      const FullNameIds* taken = beside.NextBlock();
      // The block is copied out before the next one is asked for, so the test does not count on
      // the pointer staying good after that.
      got.insert(got.end(), taken, taken + LinesDrawnBeside::kBlockLines);
    }
    ExpectSameFullNameIds(got, expected, "line");
  }
}

// A run stops taking lines when its plain draws stop, after any number
// of blocks: the drawing must end there and not wait for ever.
TEST(LinesDrawnBesideTest, TheDrawingEndsAfterAnyNumberOfBlocksTaken) {
  const Lists lists;
  const PlainLineIds lines = lists.OneTable();
  for (const int taken : {0, 1, 2, 7}) {
    SCOPED_TRACE(taken);
    LinesDrawnBeside beside(lines, RandomSequence(1.0f));
    ASSERT_TRUE(beside.Start());
    // The blocks themselves are of no interest here. What is tested is the end of the scope, where
    // beside is destroyed after 0, 1, 2 or 7 blocks and must return.
    for (int block = 0; block < taken; ++block) beside.NextBlock();
  }
  // An object whose Start was not called must be destroyed without waiting either.
  LinesDrawnBeside never_started(lines, RandomSequence(1.0f));
}

}  // namespace
}  // namespace ostrelle
