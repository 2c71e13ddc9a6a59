#include "cli/unique/clocks/clock_draws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "cli/unique/names/full_name_bits.h"
#include "tests/share_tolerance.h"

namespace ostrelle {
namespace {

using Pair = std::pair<int32_t, int32_t>;

// The names a ClockDraws gives, from `given` on, for one seed.
std::vector<ClockDrawnName> Ring(const std::vector<int64_t>& first,
                                 const std::vector<int64_t>& last,
                                 const std::vector<Pair>& given_before, int count, uint64_t seed,
                                 const std::vector<int64_t>& female = {}) {
  FullNameBits given(static_cast<int32_t>(first.size()), static_cast<int32_t>(last.size()));
  for (const Pair& pair : given_before) given.Add(pair.first, pair.second);
  ClockDraws clocks(first, last, female, given, seed);
  std::vector<ClockDrawnName> names;
  for (int i = 0; i < count; ++i) names.push_back(clocks.Next());
  return names;
}

// Weights within one group and across groups, so that ticks go through the
// coin as well as straight to a ring: the first two names must come as two
// draws by weight without replacement would give them.
TEST(ClockDrawsTest, TheFirstTwoNamesComeAsDrawsByWeightAmongTheNamesLeft) {
  const std::vector<int64_t> first = {5, 4, 1};
  const std::vector<int64_t> last = {5, 4};
  const double total = (5 + 4 + 1) * (5 + 4);
  constexpr int kSeeds = 20000;
  std::map<std::pair<Pair, Pair>, int> seen;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const std::vector<ClockDrawnName> names = Ring(first, last, {}, 2, seed * 7919);
    const Pair one{names[0].first_id, names[0].surname_id};
    const Pair two{names[1].first_id, names[1].surname_id};
    ++seen[std::make_pair(one, two)];
  }
  for (int32_t a = 0; a < 6; ++a) {
    for (int32_t b = 0; b < 6; ++b) {
      if (a == b) continue;
      const Pair one{a / 2, a % 2};
      const Pair two{b / 2, b % 2};
      const double w1 = static_cast<double>(first[a / 2] * last[a % 2]);
      const double w2 = static_cast<double>(first[b / 2] * last[b % 2]);
      const double p = w1 / total * w2 / (total - w1);
      const int times = seen[std::make_pair(one, two)];
      EXPECT_NEAR(times / double{kSeeds}, p, ShareTolerance(p, kSeeds))
          << "names " << a << " then " << b;
    }
  }
}

TEST(ClockDrawsTest, NamesGivenBeforeNeverRingAndTheRestKeepTheirShares) {
  // Of 3 × 3 and 1 × 3 and 3 × 1 and 1 × 1, the first is given: the next
  // is one of the other three by weight, 3:3:1.
  const std::vector<int64_t> first = {3, 1};
  const std::vector<int64_t> last = {3, 1};
  constexpr int kSeeds = 10000;
  std::map<Pair, int> seen;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    const std::vector<ClockDrawnName> names = Ring(first, last, {{0, 0}}, 3, seed + 11);
    ++seen[{names[0].first_id, names[0].surname_id}];
    std::set<Pair> all;
    for (const ClockDrawnName& name : names) all.insert({name.first_id, name.surname_id});
    ASSERT_EQ(all, (std::set<Pair>{{0, 1}, {1, 0}, {1, 1}})) << "seed " << seed;
  }
  EXPECT_EQ(seen.count({0, 0}), 0u);
  const std::map<Pair, double> shares = {{{0, 1}, 3.0 / 7}, {{1, 0}, 3.0 / 7}, {{1, 1}, 1.0 / 7}};
  for (const auto& [pair, p] : shares) {
    EXPECT_NEAR(seen[pair] / double{kSeeds}, p, ShareTolerance(p, kSeeds))
        << pair.first << " " << pair.second;
  }
}

// Long enough that bands come one after another, classes are listed once
// nearly used up, and the last names ring from the lists: every name once,
// and each marked given.
TEST(ClockDrawsTest, EveryNameOnceToTheLast) {
  std::vector<int64_t> first;
  std::vector<int64_t> last;
  for (int i = 0; i < 60; ++i) first.push_back(1 + (i * i) % 50);
  for (int i = 0; i < 700; ++i) last.push_back(i < 600 ? 1 : 1 + i % 30);
  const std::vector<Pair> given_before = {{0, 0}, {59, 699}, {3, 17}};
  for (const uint64_t seed : {uint64_t{1}, uint64_t{0xDEADBEEF}}) {
    FullNameBits given(60, 700);
    for (const Pair& pair : given_before) given.Add(pair.first, pair.second);
    ClockDraws clocks(first, last, {}, given, seed);
    const int64_t left = 60 * 700 - 3;
    ASSERT_EQ(clocks.names_left(), left);
    std::set<Pair> rung;
    for (int64_t i = 0; i < left; ++i) {
      const ClockDrawnName name = clocks.Next();
      ASSERT_TRUE(rung.insert({name.first_id, name.surname_id}).second)
          << name.first_id << " " << name.surname_id << " twice";
      EXPECT_FALSE(name.female);
    }
    EXPECT_EQ(clocks.names_left(), 0);
    for (const Pair& pair : given_before) EXPECT_EQ(rung.count(pair), 0u);
    EXPECT_EQ(rung.size(), static_cast<size_t>(left));
    // The bits record every name given, those of listed classes too.
    int64_t marked = 0;
    given.ForEach([&marked](int32_t, int32_t) { ++marked; });
    EXPECT_EQ(marked, 60 * 700);
  }
}

// Heavy names ring early: over the first names of runs on long lists, the
// share of each class of weight is its share of the whole weight, while few
// names are used up.
TEST(ClockDrawsTest, EarlyNamesFollowTheWeights) {
  std::vector<int64_t> first(10, 1);
  first[0] = 40;
  std::vector<int64_t> last(10000, 1);
  for (size_t i = 0; i < 1000; ++i) last[i] = 7;
  // The heavy first name with a heavy surname weighs 280 (1,000 names),
  // with a light one 40 (9,000); a light first name with a heavy surname 7
  // (9,000), with a light one 1 (81,000).
  const double total = 1000 * 280.0 + 9000 * 40.0 + 9000 * 7.0 + 81000 * 1.0;
  constexpr int kCount = 100;
  constexpr int kSeeds = 50;
  int heavy_heavy = 0;
  int light_light = 0;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    for (const ClockDrawnName& name : Ring(first, last, {}, kCount, seed * 31 + 1)) {
      heavy_heavy += name.first_id == 0 && name.surname_id < 1000;
      light_light += name.first_id != 0 && name.surname_id >= 1000;
    }
  }
  // The first 100 names use up under 4 % of any class.
  constexpr int kNames = kCount * kSeeds;
  for (const auto& [seen, weight] :
       {std::make_pair(heavy_heavy, 280000.0), std::make_pair(light_light, 81000.0)}) {
    const double share = weight / total;
    EXPECT_NEAR(seen / double{kNames}, share, 0.05 * share + ShareTolerance(share, kNames)) << weight;
  }
}

// A name of both tables says which gave it in proportion to their parts.
TEST(ClockDrawsTest, ANameOfBothTablesSaysWhichGaveItByItsParts) {
  const std::vector<int64_t> first = {4, 2};
  const std::vector<int64_t> female = {1, 2};  // the second only from the female table
  const std::vector<int64_t> last = {1};
  constexpr int kSeeds = 8000;
  int first_name_female = 0;
  for (uint64_t seed = 0; seed < kSeeds; ++seed) {
    for (const ClockDrawnName& name : Ring(first, last, {}, 2, seed + 5, female)) {
      if (name.first_id == 1) {
        ASSERT_TRUE(name.female);
      } else {
        first_name_female += name.female;
      }
    }
  }
  EXPECT_NEAR(first_name_female / double{kSeeds}, 0.25, ShareTolerance(0.25, kSeeds));
}

TEST(ClockDrawsTest, TheSameSeedGivesTheSameNamesAndAnotherOthers) {
  std::vector<int64_t> weights;
  for (int i = 0; i < 300; ++i) weights.push_back(1 + i % 17);
  const auto ids = [](const std::vector<ClockDrawnName>& names) {
    std::vector<Pair> pairs;
    for (const ClockDrawnName& name : names) pairs.push_back({name.first_id, name.surname_id});
    return pairs;
  };
  const auto one = ids(Ring(weights, weights, {}, 5000, 42));
  EXPECT_EQ(ids(Ring(weights, weights, {}, 5000, 42)), one);
  EXPECT_NE(ids(Ring(weights, weights, {}, 5000, 43)), one);
}

}  // namespace
}  // namespace ostrelle
