#include "cli/unique/names/full_name_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/threads/thread_team.h"

namespace ostrelle {
namespace {

using Pairs = std::set<std::pair<int32_t, int32_t>>;
using Layout = FullNameBits::Layout;

constexpr Layout kLayouts[] = {Layout::kDense, Layout::kSparse};

const char *NameOf(Layout layout) { return layout == Layout::kDense ? "dense" : "sparse"; }

// Pairs at the edges of rows and words, checked against a set: each is
// added once, found, seen by ForEach, and no other pair is.
TEST(FullNameBitsTest, EachPairIsItsOwnBitAtRowAndWordEdges) {
  const struct {
    int32_t first_names;
    int32_t surnames;
    Pairs pairs;
  } cases[] = {
      {1, 1, {{0, 0}}},
      {3, 63, {{0, 62}, {1, 0}, {2, 62}}},
      {3, 64, {{0, 63}, {1, 0}, {1, 63}, {2, 0}}},
      {3, 65, {{0, 64}, {1, 0}, {1, 64}, {2, 63}, {2, 64}}},
      {2, 130, {{0, 127}, {0, 128}, {0, 129}, {1, 0}, {1, 64}}},
  };
  for (const Layout layout : kLayouts) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(NameOf(layout)) + " " + std::to_string(c.first_names) + " x " +
                   std::to_string(c.surnames));
      FullNameBits bits(c.first_names, c.surnames, layout);
      EXPECT_EQ(bits.layout(), layout);
      EXPECT_EQ(bits.words_per_first_name(), (c.surnames + 63) / 64);
      for (const auto &[first, surname] : c.pairs) {
        EXPECT_TRUE(bits.Add(first, surname)) << first << " " << surname;
        EXPECT_FALSE(bits.Add(first, surname)) << "added twice: " << first << " " << surname;
      }
      Pairs seen;
      bits.ForEach([&seen](int32_t first, int32_t surname) { seen.insert({first, surname}); });
      EXPECT_EQ(seen, c.pairs);
      for (int32_t first = 0; first < c.first_names; ++first) {
        for (int32_t surname = 0; surname < c.surnames; ++surname) {
          EXPECT_EQ(bits.Has(first, surname), c.pairs.count({first, surname}) == 1)
              << first << " " << surname;
        }
        // Bits past the last surname stay clear.
        const int32_t last_word = bits.words_per_first_name() - 1;
        const int32_t used = c.surnames - 64 * last_word;
        if (used < 64) {
          EXPECT_EQ(bits.Word(first, last_word) >> used, 0u);
        }
      }
    }
  }
}

TEST(FullNameBitsTest, AWordHoldsItsSurnamesInOrder) {
  for (const Layout layout : kLayouts) {
    SCOPED_TRACE(NameOf(layout));
    FullNameBits bits(2, 200, layout);
    bits.Add(1, 64);
    bits.Add(1, 66);
    bits.Add(1, 127);
    EXPECT_EQ(bits.Word(1, 1), (uint64_t{1} << 0) | (uint64_t{1} << 2) | (uint64_t{1} << 63));
    EXPECT_EQ(bits.Word(0, 1), 0u);
    EXPECT_EQ(bits.Word(1, 0), 0u);
  }
}

TEST(FullNameBitsTest, NoNamesAtAll) {
  for (const Layout layout : kLayouts) {
    SCOPED_TRACE(NameOf(layout));
    const FullNameBits bits(0, 0, layout);
    int visits = 0;
    bits.ForEach([&visits](int32_t, int32_t) { ++visits; });
    EXPECT_EQ(visits, 0);
  }
}

// The sparse layout grows many times over as pairs come in; each pair
// given stays found, and none other is.
TEST(FullNameBitsTest, TheSparseLayoutKeepsEveryPairAsItGrows) {
  constexpr int32_t kFirstNames = 3000;
  constexpr int32_t kSurnames = 5000;
  FullNameBits bits(kFirstNames, kSurnames, Layout::kSparse);
  Pairs added;
  for (int32_t i = 0; i < 20000; ++i) {
    const int32_t first = (i * 7919) % kFirstNames;
    const int32_t surname = (i * 104729) % kSurnames;
    EXPECT_EQ(bits.Add(first, surname), added.insert({first, surname}).second) << i;
  }
  Pairs seen;
  bits.ForEach([&seen](int32_t first, int32_t surname) { seen.insert({first, surname}); });
  EXPECT_EQ(seen, added);
  EXPECT_FALSE(bits.Has(1, 1));
  EXPECT_LE(bits.bytes(), added.size() * FullNameBits::kSparseBytesPerName);
}

// Dense only while its table is no larger than the sparse layout could grow
// to for the run's count.
TEST(FullNameBitsTest, TheLayoutFollowsTheCountAgainstTheTable) {
  const struct {
    int32_t first_names;
    int32_t surnames;
    int64_t expected;
    Layout layout;
  } cases[] = {
      // The census lists: 1219 x 88799 names, 13.5 MB dense.
      {1219, 88799, 10000000, Layout::kDense},
      {1219, 88799, 1000000, Layout::kDense},
      {1219, 88799, 211497, Layout::kDense},
      {1219, 88799, 211496, Layout::kSparse},
      {1219, 88799, 65537, Layout::kSparse},
      {1219, 88799, 32767, Layout::kSparse},
      // 1000 rows of 2 words: 16,000 bytes, 250 names' worth.
      {1000, 128, 250, Layout::kDense},
      {1000, 128, 249, Layout::kSparse},
      {0, 0, 1, Layout::kDense},
      {40000, 40000, 100000, Layout::kSparse},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.first_names) + " x " + std::to_string(c.surnames) + ", " +
                 std::to_string(c.expected) + " names");
    EXPECT_EQ(FullNameBits::ChooseLayout(c.first_names, c.surnames, c.expected), c.layout);
  }
}

// Threads that each set their own pairs, side by side in every word: the
// table ends with exactly the pairs set, each thread told each pair new
// once, as one thread's table would.
TEST(FullNameBitsFromThreadsTest, ThreadsSettingWordsAtOnceLoseNoBit) {
  constexpr int kMembers = 7;
  constexpr int32_t kFirstNames = 64;
  constexpr int32_t kSurnames = 130;  // words of every fill, the last a short one
  ThreadTeam team(kMembers);
  const auto is_set = [](int32_t first_id, int32_t surname_id) {
    return (first_id * 7 + surname_id) % 5 != 0;
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    FullNameBits bits(kFirstNames, kSurnames);
    std::vector<int> told_new(static_cast<size_t>(team.size()), 0);
    std::vector<int> told_again(static_cast<size_t>(team.size()), 0);
    std::vector<int> seen_set(static_cast<size_t>(team.size()), 0);
    const int32_t members = team.size();
    team.Run([&](int member) {
      // Member m owns the surnames m, m + members, ...: every word is set by
      // all members at once.
      for (int32_t first = 0; first < kFirstNames; ++first) {
        for (int32_t surname = member; surname < kSurnames; surname += members) {
          if (!is_set(first, surname)) continue;
          told_new[static_cast<size_t>(member)] += bits.AddShared(first, surname);
          told_again[static_cast<size_t>(member)] += bits.AddShared(first, surname);
          seen_set[static_cast<size_t>(member)] += bits.HasShared(first, surname);
        }
      }
    });
    Pairs expected;
    for (int32_t first = 0; first < kFirstNames; ++first) {
      for (int32_t surname = 0; surname < kSurnames; ++surname) {
        if (is_set(first, surname)) expected.insert({first, surname});
      }
    }
    Pairs set;
    bits.ForEach([&set](int32_t first, int32_t surname) { set.insert({first, surname}); });
    EXPECT_EQ(set, expected);
    int new_total = 0;
    for (int member = 0; member < members; ++member) {
      new_total += told_new[static_cast<size_t>(member)];
      EXPECT_EQ(told_again[static_cast<size_t>(member)], 0);
      EXPECT_EQ(seen_set[static_cast<size_t>(member)], told_new[static_cast<size_t>(member)]);
    }
    EXPECT_EQ(new_total, static_cast<int>(expected.size()));
  }
}

}  // namespace
}  // namespace ostrelle
