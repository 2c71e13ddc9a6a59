#include "cli/unique/excluded_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace ostrelle {
namespace {

// Compares every free position with a plain list of flags, after ranges are
// taken out in shuffled order: enough of them that chunks split many times.
TEST(ExcludedRangesTest, FreePositionsMatchAPlainModel) {
  constexpr int64_t kPositions = 20000;
  std::mt19937 random(20240517);  // fixed: the test must fail the same way every time
  std::vector<int64_t> starts;
  for (int64_t p = 0; p < kPositions;) {
    starts.push_back(p);
    p += 1 + static_cast<int64_t>(random() % 5);
  }
  std::vector<int64_t> widths(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    const int64_t next = i + 1 < starts.size() ? starts[i + 1] : kPositions;
    widths[i] = next - starts[i];
  }
  std::vector<size_t> order(starts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);

  ExcludedRanges ranges;
  std::vector<bool> taken(kPositions, false);
  for (size_t n = 0; n < order.size() * 3 / 4; ++n) {
    const size_t i = order[n];
    ranges.Exclude(starts[i], widths[i]);
    for (int64_t p = starts[i]; p < starts[i] + widths[i]; ++p) taken[static_cast<size_t>(p)] = true;
    if (n % 500 != 0 && n + 1 != order.size() * 3 / 4) continue;
    SCOPED_TRACE("after " + std::to_string(n + 1) + " ranges");
    int64_t free_index = 0;
    int64_t taken_count = 0;
    for (int64_t p = 0; p < kPositions; ++p) {
      if (taken[static_cast<size_t>(p)]) {
        ++taken_count;
        continue;
      }
      ASSERT_EQ(ranges.FreePosition(free_index), p) << "free index " << free_index;
      ++free_index;
    }
    EXPECT_EQ(ranges.excluded_width(), taken_count);
  }
}

TEST(ExcludedRangesTest, NothingTakenOutMapsEachIndexToItself) {
  ExcludedRanges ranges;
  EXPECT_EQ(ranges.FreePosition(0), 0);
  EXPECT_EQ(ranges.FreePosition(41), 41);
  ranges.Exclude(0, 3);  // at the very start
  EXPECT_EQ(ranges.FreePosition(0), 3);
  ranges.Exclude(4, 1);
  EXPECT_EQ(ranges.FreePosition(0), 3);
  EXPECT_EQ(ranges.FreePosition(1), 5);
}

}  // namespace
}  // namespace ostrelle
