#include "cli/unique/tries/slice_of_tries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ostrelle {
namespace {

// The lines tried one after another, as a run on one thread tries them.
SliceEnd TriedInTurn(const std::vector<uint8_t>& marks, int64_t misses_before, int64_t names_left,
                     int32_t misses_to_stop) {
  SliceEnd end;
  int64_t misses = misses_before;
  for (size_t line = 0; line < marks.size(); ++line) {
    end.lines_taken = static_cast<int64_t>(line) + 1;
    if (marks[line] != 0) {
      misses = 0;
      if (++end.names == names_left) {
        end.count_reached = true;
        return end;
      }
    } else if (++misses == misses_to_stop) {
      end.ended_by_misses = true;
      return end;
    }
  }
  end.misses_after = misses;
  return end;
}

// "1" a line that gave a name, "0" one that did not.
std::vector<uint8_t> Marks(const std::string& pattern) {
  std::vector<uint8_t> marks;
  for (const char line : pattern) marks.push_back(line == '1' ? 1 : 0);
  return marks;
}

// Every pattern, after every number of misses before it and with names left
// from one to more than it gives, ends where trying its lines in turn ends:
// at the count, at a give-out in its leading misses (its first line among
// them), after one of its names, on its last line, or not at all.
TEST(SliceOfTriesTest, TheSliceEndsWhereTryingItsLinesInTurnEnds) {
  std::vector<std::string> patterns = {
      "",         "1",          "0",          "1111",         "0000",      "0001",
      "1000",     "0100110001", "1100011110", "000111000111", "10000001", "0110000000",
  };
  // Longer ones of every density, from a fixed generator, some of lengths
  // that are not a whole number of words of marks.
  uint64_t state = 12345;
  for (const int density : {3, 10, 50, 90}) {
    for (int round = 0; round < 4; ++round) {
      std::string pattern;
      for (int line = 0; line < 200 + 13 * round; ++line) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        pattern += static_cast<int>((state >> 33) % 100) < density ? '1' : '0';
      }
      patterns.push_back(pattern);
    }
  }
  for (const int32_t misses_to_stop : {1, 3, 8, 32}) {
    for (const std::string& pattern : patterns) {
      const std::vector<uint8_t> marks = Marks(pattern);
      const SliceSummary summary =
          SumUpSlice(marks.data(), static_cast<int64_t>(marks.size()), misses_to_stop);
      for (int64_t misses_before = 0; misses_before < misses_to_stop; ++misses_before) {
        for (const int64_t names_left : {int64_t{1}, int64_t{2}, summary.names,
                                         summary.names + 1, int64_t{1000}}) {
          if (names_left < 1) continue;
          SCOPED_TRACE(pattern + ", " + std::to_string(misses_before) + " misses before, " +
                       std::to_string(names_left) + " names left, stop at " +
                       std::to_string(misses_to_stop));
          const SliceEnd expected =
              TriedInTurn(marks, misses_before, names_left, misses_to_stop);
          const SliceEnd end =
              EndOfSlice(marks.data(), summary, misses_before, names_left, misses_to_stop);
          ASSERT_EQ(end.lines_taken, expected.lines_taken);
          ASSERT_EQ(end.names, expected.names);
          ASSERT_EQ(end.ended_by_misses, expected.ended_by_misses);
          ASSERT_EQ(end.count_reached, expected.count_reached);
          if (!expected.ended_by_misses && !expected.count_reached) {
            ASSERT_EQ(end.misses_after, expected.misses_after);
          }
        }
      }
    }
  }
}

TEST(SliceOfTriesTest, TheSummaryFindsTheNamesAndTheFirstGiveOutAfterAName) {
  struct Case {
    std::string pattern;
    int32_t misses_to_stop;
    SliceSummary expected;  // size, names, first, last, stop_line, names before it
  };
  const std::string misses_31(31, '0');
  const Case cases[] = {
      {"", 3, {0, 0, -1, -1, -1, 0}},
      {"0000", 3, {4, 0, -1, -1, -1, 0}},  // leading misses are left to EndOfSlice
      {"0110001000", 3, {10, 3, 1, 6, 5, 2}},
      {"0110001000", 4, {10, 3, 1, 6, -1, 0}},
      {"1000", 1, {4, 1, 0, 0, 1, 1}},
      // Long give-outs, whose lines are looked at a word at a time: across
      // words, just within the slice, and just past it.
      {"01" + misses_31 + "0000000001", 32, {43, 2, 1, 42, 33, 1}},
      {"01" + misses_31 + "0", 32, {34, 1, 1, 1, 33, 1}},
      {"01" + misses_31, 32, {33, 1, 1, 1, -1, 0}},
      {"110110111" + misses_31 + "1", 32, {41, 8, 0, 40, -1, 0}},
      {"110110111" + misses_31 + "01", 32, {42, 8, 0, 41, 40, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + ", " + std::to_string(c.misses_to_stop));
    const std::vector<uint8_t> marks = Marks(c.pattern);
    const SliceSummary summary =
        SumUpSlice(marks.data(), static_cast<int64_t>(marks.size()), c.misses_to_stop);
    EXPECT_EQ(summary.size, c.expected.size);
    EXPECT_EQ(summary.names, c.expected.names);
    EXPECT_EQ(summary.first_name, c.expected.first_name);
    EXPECT_EQ(summary.last_name, c.expected.last_name);
    EXPECT_EQ(summary.stop_line, c.expected.stop_line);
    EXPECT_EQ(summary.names_before_stop, c.expected.names_before_stop);
  }
}

}  // namespace
}  // namespace ostrelle
