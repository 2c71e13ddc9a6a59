#include "cli/unique/unique_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/full_name_draws.h"
#include "core/name_list_loader.h"
#include "core/name_writer.h"
#include "core/random_draws.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

using Names = std::vector<std::pair<std::string, std::string>>;

Names DrawUnique(const NameTable& first, const NameTable& last, int32_t count, float seed,
                 const NameSpelling& spelling = {}, bool* went_exact = nullptr) {
  UniqueNameDraws draws(first, last, spelling, count, RandomSequence(seed));
  Names names;
  for (int32_t i = 0; i < count; ++i) {
    const FullName& name = draws.Next();
    names.emplace_back(name.first, name.last);
  }
  if (went_exact != nullptr) *went_exact = draws.drawing_exactly();
  return names;
}

TEST(UniqueDrawsTest, TheLimitIsFirstNamesTimesSurnamesWithoutEmptyOnes) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> first;
    std::vector<std::pair<std::string, int>> last;
    NameCase name_case;
    int64_t limit;
  };
  const Case cases[] = {
      {"2 x 3", {{"ANN", 5}, {"BOB", 2}}, {{"DOE", 1}, {"ROE", 9}, {"POE", 3}}, NameCase::kAsIs, 6},
      {"a name on two lines counts once", {{"ANN", 5}, {"BOB", 2}, {"ANN", 1}},
       {{"DOE", 1}}, NameCase::kAsIs, 2},
      {"blank names do not count", {{"", 5}, {"BOB", 2}}, {{"DOE", 1}, {"", 3}},
       NameCase::kAsIs, 1},
      {"names written alike count once", {{"ANN", 1}}, {{"SMITH", 1}, {"Smith", 1}},
       NameCase::kTitle, 1},
      {"as-is keeps them apart", {{"ANN", 1}}, {{"SMITH", 1}, {"Smith", 1}}, NameCase::kAsIs, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NameSpelling spelling;
    spelling.name_case = c.name_case;
    EXPECT_EQ(CountDistinctFullNames(TableOf(c.first), TableOf(c.last), spelling), c.limit);
  }
}

TEST(UniqueDrawsTest, CountingStopsOnceEnoughSurnamesAreSeen) {
  const NameTable first = TableOf({{"ANN", 1}, {"BOB", 1}});
  const NameTable last = TableOf({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}});
  EXPECT_EQ(CountDistinctFullNames(first, last, {}, 5), 6);  // 3 surnames are enough
  EXPECT_EQ(CountDistinctFullNames(first, last, {}, 3), 4);
  EXPECT_EQ(CountDistinctFullNames(first, last, {}, 1), 2);  // a run of one name needs one surname
  EXPECT_EQ(CountDistinctFullNames(first, last, {}, 100), 12);
}

TEST(UniqueDrawsTest, EveryFullNameOnceUpToTheLimitWhateverTheWeights) {
  // Weights far apart: plain draws soon fail and the exact draws finish.
  const NameTable first = TableOf({{"ANN", 4000}, {"BOB", 1}, {"CY", 3}});
  const NameTable last = TableOf({{"DOE", 1}, {"ROE", 9000}, {"POE", 2}, {"LOW", 1}});
  for (float seed : {1.0f, 2.5f, 86399.0f}) {
    SCOPED_TRACE(seed);
    bool went_exact = false;
    const Names names = DrawUnique(first, last, 12, seed, {}, &went_exact);
    EXPECT_TRUE(went_exact);
    const std::set<std::pair<std::string, std::string>> different(names.begin(), names.end());
    EXPECT_EQ(different.size(), 12u);
    EXPECT_EQ(DrawUnique(first, last, 12, seed), names) << "the same seed must give the same names";
  }
}

// Blank names take half the slots of both lists here, so most plain draws
// meet one; every full name the lists can give is drawn, none with a blank
// part.
TEST(UniqueDrawsTest, BlankNamesAreNeverGiven) {
  const NameTable first = TableOf({{"", 3}, {"ANN", 2}, {"", 1}, {"BOB", 2}});
  const NameTable last = TableOf({{"DOE", 2}, {"", 3}, {"ROE", 2}});
  ASSERT_EQ(CountDistinctFullNames(first, last, {}), 4);
  for (float seed : {1.0f, 2.5f, 7.0f, 86399.0f}) {
    SCOPED_TRACE(seed);
    const Names names = DrawUnique(first, last, 4, seed);
    const std::set<std::pair<std::string, std::string>> given(names.begin(), names.end());
    const std::set<std::pair<std::string, std::string>> all = {
        {"ANN", "DOE"}, {"ANN", "ROE"}, {"BOB", "DOE"}, {"BOB", "ROE"}};
    EXPECT_EQ(given, all);
  }
}

// While plain draws succeed, a unique run is the plain run with its repeats
// left out: the same values, in the same order.
TEST(UniqueDrawsTest, APlainRunWithoutItsRepeats) {
  std::vector<std::pair<std::string, int>> names;
  for (int i = 0; i < 40; ++i) names.push_back({"N" + std::to_string(i), 1 + i % 7});
  const NameTable first = TableOf(names);
  const NameTable last = TableOf(names);
  bool went_exact = true;
  const Names unique = DrawUnique(first, last, 300, 31.5f, {}, &went_exact);
  ASSERT_FALSE(went_exact);

  RandomSequence source(31.5f);
  std::set<std::pair<std::string, std::string>> seen;
  Names plain_without_repeats;
  int plain_lines = 0;
  while (plain_without_repeats.size() < unique.size()) {
    const std::string_view surname = last.SlotText(source.DrawSlot(DrawnSlotCount(last)));
    const std::string_view first_name = first.SlotText(source.DrawSlot(DrawnSlotCount(first)));
    ++plain_lines;
    const std::pair<std::string, std::string> name(first_name, surname);
    if (seen.insert(name).second) plain_without_repeats.push_back(name);
  }
  EXPECT_GT(plain_lines, 310) << "the plain run should repeat some names";
  EXPECT_EQ(unique, plain_without_repeats);
}

// Lists of many different names, nearly all their weight blank: plain draws
// fail from the start, and a short run draws exactly at once. Its
// bookkeeping must follow its count, not first names times surnames (a
// bit table and a tree per first name would take 75 MB here, more than a
// 32-bit process could spare for a run of a few hundred names).
TEST(UniqueDrawsTest, AShortExactRunOnListsOfManyNamesStaysSmall) {
  std::vector<std::pair<std::string, int>> names(5, {"", 100000});  // a line's most
  for (int i = 0; i < 20000; ++i) names.push_back({"N" + std::to_string(i), 1});
  const NameTable first = TableOf(names);
  const NameTable last = TableOf(names);
  constexpr int32_t kCount = 300;
  UniqueNameDraws draws(first, last, {}, kCount, RandomSequence(3.0f));
  std::set<std::pair<std::string, std::string>> given;
  for (int32_t i = 0; i < kCount; ++i) {
    const FullName& name = draws.Next();
    ASSERT_FALSE(name.first.empty() || name.last.empty());
    given.insert({std::string(name.first), std::string(name.last)});
  }
  EXPECT_EQ(given.size(), size_t{kCount});
  ASSERT_TRUE(draws.drawing_exactly());
  // A tree of 313 blocks for each first name given, the words given, and
  // 16 bytes for every first name.
  EXPECT_LT(draws.bookkeeping_bytes(), size_t{1} << 20);
}

TEST(UniqueDrawsTest, ExactDrawsKeepTheWeightsOfTheNamesLeft) {
  // ANN takes nearly every draw, so once ANN DOE is given the plain draws
  // fail and the second name is drawn exactly: CY three times as often as BOB.
  const NameTable first = TableOf({{"ANN", 20000}, {"BOB", 1}, {"CY", 3}});
  const NameTable last = TableOf({{"DOE", 1}});
  constexpr int kRuns = 2000;
  int runs_with_ann_first = 0;
  int cy = 0;
  int exact = 0;
  for (int run = 0; run < kRuns; ++run) {
    bool went_exact = false;
    const Names names = DrawUnique(first, last, 2, static_cast<float>(run), {}, &went_exact);
    if (names[0].first != "ANN") continue;  // 1 run in 5000
    ++runs_with_ann_first;
    cy += names[1].first == "CY";
    exact += went_exact;
  }
  EXPECT_GT(exact, runs_with_ann_first * 9 / 10);
  const double n = runs_with_ann_first;
  const double sigma = std::sqrt(0.75 * 0.25 / n);
  EXPECT_NEAR(cy / n, 0.75, 5 * sigma);
}

TEST(UniqueDrawsTest, PlainDrawsKeepTheWeightsOfTheNamesLeft) {
  // After ANN DOE, the second name is BOB DOE or ANN ROE, drawn plainly:
  // weights 1 × 3 and 3 × 1 among the names left, so each half the time.
  const NameTable first = TableOf({{"ANN", 3}, {"BOB", 1}});
  const NameTable last = TableOf({{"DOE", 3}, {"ROE", 1}});
  constexpr int kRuns = 4000;
  std::map<std::string, int> second;
  int runs_with_ann_doe_first = 0;
  for (int run = 0; run < kRuns; ++run) {
    const Names names = DrawUnique(first, last, 2, static_cast<float>(run) + 0.25f);
    if (names[0] != std::make_pair(std::string("ANN"), std::string("DOE"))) continue;
    ++runs_with_ann_doe_first;
    ++second[names[1].first + " " + names[1].second];
  }
  const double p_bob_doe = 3.0 / 7.0;  // 3 of the 7 left: BOB DOE 3, ANN ROE 3, BOB ROE 1
  const double n = runs_with_ann_doe_first;
  const double sigma = std::sqrt(p_bob_doe * (1 - p_bob_doe) / n);
  EXPECT_NEAR(second["BOB DOE"] / n, p_bob_doe, 5 * sigma);
  EXPECT_EQ(second.count("ANN DOE"), 0u);
}

// A --sex any run: names with the table each first name came from.
struct SexedName {
  std::string first;
  std::string last;
  Sex sex;
};

std::vector<SexedName> DrawUniqueOfEither(const NameTable& female, const NameTable& male,
                                          const NameTable& last, int32_t count, float seed,
                                          bool* went_exact = nullptr) {
  UniqueNameDraws draws(FirstNameTables{&female, &male}, last, {}, count, RandomSequence(seed));
  std::vector<SexedName> names;
  for (int32_t i = 0; i < count; ++i) {
    const FullName& name = draws.Next();
    names.push_back({std::string(name.first), std::string(name.last), name.sex});
  }
  if (went_exact != nullptr) *went_exact = draws.drawing_exactly();
  return names;
}

TEST(UniqueDrawsTest, TwoTablesGiveEachFullNameOnceAndANameOfBothCountsOnce) {
  // JO is in both tables: 3 first names, not 4, times 2 surnames.
  const NameTable female = TableOf({{"ANN", 4000}, {"JO", 1}});
  const NameTable male = TableOf({{"JO", 2}, {"BOB", 3}});
  const NameTable last = TableOf({{"DOE", 1}, {"ROE", 9000}});
  EXPECT_EQ(CountDistinctFullNames(FirstNameTables{&female, &male}, last, {}), 6);
  EXPECT_EQ(CountDistinctFullNames(FirstNameTables{&female, nullptr}, last, {}), 4);
  EXPECT_EQ(CountDistinctFullNames(FirstNameTables{nullptr, &male}, last, {}), 4);
  for (float seed : {1.0f, 2.5f, 86399.0f}) {
    SCOPED_TRACE(seed);
    bool went_exact = false;
    const std::vector<SexedName> names = DrawUniqueOfEither(female, male, last, 6, seed,
                                                            &went_exact);
    EXPECT_TRUE(went_exact);
    std::set<std::pair<std::string, std::string>> different;
    for (const SexedName& name : names) {
      different.insert({std::string(name.first), std::string(name.last)});
      if (name.first == "ANN") {
        EXPECT_EQ(name.sex, Sex::kFemale);
      } else if (name.first == "BOB") {
        EXPECT_EQ(name.sex, Sex::kMale);
      }
    }
    EXPECT_EQ(different.size(), 6u);
  }
}

// A plain line of two tables takes its sex first, then its surname and
// first name, as a --sex any run without --unique does.
TEST(UniqueDrawsTest, TwoTablesDrawASexBeforeEachPlainLine) {
  std::vector<std::pair<std::string, int>> women;
  std::vector<std::pair<std::string, int>> men;
  for (int i = 0; i < 30; ++i) {
    women.push_back({"W" + std::to_string(i), 1 + i % 5});
    men.push_back({"M" + std::to_string(i), 1 + i % 3});
  }
  const NameTable female = TableOf(women);
  const NameTable male = TableOf(men);
  const NameTable last = TableOf(women);
  bool went_exact = true;
  const std::vector<SexedName> unique = DrawUniqueOfEither(female, male, last, 200, 4.5f,
                                                           &went_exact);
  ASSERT_FALSE(went_exact);
  RandomSequence source(4.5f);
  std::set<std::pair<std::string, std::string>> seen;
  size_t next = 0;
  while (next < unique.size()) {
    const bool is_female = source.DrawSlot(2) == 1;
    const NameTable& first = is_female ? female : male;
    const std::string surname(last.SlotText(source.DrawSlot(DrawnSlotCount(last))));
    const std::string first_name(first.SlotText(source.DrawSlot(DrawnSlotCount(first))));
    if (!seen.insert({first_name, surname}).second) continue;
    SCOPED_TRACE(next);
    EXPECT_EQ(unique[next].first, first_name);
    EXPECT_EQ(unique[next].last, surname);
    EXPECT_EQ(unique[next].sex, is_female ? Sex::kFemale : Sex::kMale);
    ++next;
  }
}

TEST(UniqueDrawsTest, ExactDrawsOfTwoTablesWeighEachByItsTablesChance) {
  // ANN takes nearly every draw of either table, so once ANN DOE is given
  // the second name is drawn exactly. CY has 3 of the female table's 20003
  // slots, BOB 1 of the male table's 5001, and each table is taken half the
  // time: CY's chance against BOB's is 3/20003 to 1/5001, 3 to 4.
  const NameTable female = TableOf({{"ANN", 20000}, {"CY", 3}});
  const NameTable male = TableOf({{"ANN", 5000}, {"BOB", 1}});
  const NameTable last = TableOf({{"DOE", 1}});
  constexpr int kRuns = 2000;
  int runs = 0;
  int cy = 0;
  for (int run = 0; run < kRuns; ++run) {
    bool went_exact = false;
    const std::vector<SexedName> names =
        DrawUniqueOfEither(female, male, last, 2, static_cast<float>(run), &went_exact);
    if (names[0].first != "ANN" || !went_exact) continue;
    ++runs;
    cy += names[1].first == "CY";
    EXPECT_EQ(names[1].sex, names[1].first == "CY" ? Sex::kFemale : Sex::kMale);
  }
  ASSERT_GT(runs, kRuns * 9 / 10);
  const double p_cy = (3.0 / 20003) / (3.0 / 20003 + 1.0 / 5001);
  const double sigma = std::sqrt(p_cy * (1 - p_cy) / runs);
  EXPECT_NEAR(cy / static_cast<double>(runs), p_cy, 5 * sigma);
}

TEST(UniqueDrawsTest, AnExactDrawOfANameOfBothTablesSaysWhichGaveIt) {
  // JO has 3 of the female table's 20003 slots and 1 of the male table's
  // 5001: an exact JO is female with chance 3/20003 against 1/5001, 3 in 7.
  const NameTable female = TableOf({{"ANN", 20000}, {"JO", 3}});
  const NameTable male = TableOf({{"ANN", 5000}, {"JO", 1}});
  const NameTable last = TableOf({{"DOE", 1}});
  constexpr int kRuns = 2000;
  int runs = 0;
  int female_jo = 0;
  for (int run = 0; run < kRuns; ++run) {
    bool went_exact = false;
    const std::vector<SexedName> names =
        DrawUniqueOfEither(female, male, last, 2, static_cast<float>(run) + 0.5f, &went_exact);
    if (names[0].first != "ANN" || !went_exact) continue;
    ASSERT_EQ(names[1].first, "JO");
    ++runs;
    female_jo += names[1].sex == Sex::kFemale;
  }
  ASSERT_GT(runs, kRuns * 9 / 10);
  const double p_female = (3.0 / 20003) / (3.0 / 20003 + 1.0 / 5001);
  const double sigma = std::sqrt(p_female * (1 - p_female) / runs);
  EXPECT_NEAR(female_jo / static_cast<double>(runs), p_female, 5 * sigma);
}

}  // namespace
}  // namespace ostrelle

namespace ostrelle {
namespace {

// Every full name the lists can give, spelled: each first name with each surname.
std::set<std::pair<std::string, std::string>> AllFullNames(const NameTable& first,
                                                           const NameTable& last,
                                                           const NameSpelling& spelling) {
  std::set<std::string> firsts;
  std::set<std::string> lasts;
  for (int32_t s = 1; s <= DrawnSlotCount(first); ++s) {
    if (!first.SlotText(s).empty()) firsts.insert(SpelledName(first.SlotText(s), spelling));
  }
  for (int32_t s = 1; s <= DrawnSlotCount(last); ++s) {
    if (!last.SlotText(s).empty()) lasts.insert(SpelledName(last.SlotText(s), spelling));
  }
  std::set<std::pair<std::string, std::string>> all;
  for (const std::string& f : firsts) {
    for (const std::string& l : lasts) all.insert({f, l});
  }
  return all;
}

// To the very last name, whether names are kept by spelling until exact
// draws start or by id from the first draw: each full name exactly once.
TEST(UniqueDrawsTest, ARunToTheLimitGivesEveryFullNameOnceHoweverNamesAreKept) {
  std::vector<std::pair<std::string, int>> long_surnames;
  for (int i = 0; i < 130; ++i) long_surnames.push_back({"S" + std::to_string(i), 1 + i % 4});
  long_surnames.push_back({"", 50});
  long_surnames.push_back({"s7", 2});  // S7 again in title case
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int>> first;
    std::vector<std::pair<std::string, int>> last;
    NameCase name_case;
  } cases[] = {
      {"one surname", {{"ANN", 3000}, {"BOB", 1}}, {{"DOE", 2}}, NameCase::kAsIs},
      {"blanks and repeats", {{"ANN", 900}, {"", 40}, {"bob", 1}, {"BOB", 2}, {"ANN", 1}},
       {{"DOE", 5}, {"", 9}, {"ROE", 700}, {"Roe", 1}}, NameCase::kTitle},
      {"surnames over three words", {{"ANN", 5}, {"BOB", 80}, {"CY", 1}}, long_surnames,
       NameCase::kAsIs},
      {"surnames over three words, title case", {{"ANN", 5}, {"BOB", 80}, {"CY", 1}},
       long_surnames, NameCase::kTitle},
  };
  for (const auto& c : cases) {
    const NameTable first = TableOf(c.first);
    const NameTable last = TableOf(c.last);
    NameSpelling spelling;
    spelling.name_case = c.name_case;
    const auto all = AllFullNames(first, last, spelling);
    ASSERT_EQ(CountDistinctFullNames(first, last, spelling), static_cast<int64_t>(all.size()));
    for (const int64_t expected : {int64_t{1}, kFewNames + 1}) {
      for (const float seed : {1.0f, 2.5f, 86399.0f}) {
        SCOPED_TRACE(std::string(c.what) + ", expecting " + std::to_string(expected) +
                     ", seed " + std::to_string(seed));
        UniqueNameDraws draws(first, last, spelling, expected, RandomSequence(seed));
        EXPECT_EQ(draws.numbering_names(), expected > kFewNames);
        std::set<std::pair<std::string, std::string>> given;
        for (size_t i = 0; i < all.size(); ++i) {
          const FullName& name = draws.Next();
          EXPECT_TRUE(given.insert({std::string(name.first), std::string(name.last)}).second)
              << name.first << " " << name.last << " given twice";
        }
        EXPECT_EQ(given, all);
        EXPECT_TRUE(draws.drawing_exactly());
      }
    }
  }
}

// A run that comes to give more names than it keeps by spelling numbers the
// names on the way, and gives the names a run numbering them from the start
// gives.
TEST(UniqueDrawsTest, ARunThatOutgrowsKeepingNamesBySpellingGivesTheSameNames) {
  std::vector<std::pair<std::string, int>> names;
  for (int i = 0; i < 1000; ++i) names.push_back({"N" + std::to_string(i), 1 + i % 3});
  const NameTable first = TableOf(names);
  const NameTable last = TableOf(names);
  constexpr int64_t kCount = kFewNames + 3000;  // of a million: plain draws all the way
  UniqueNameDraws by_id(first, last, {}, kCount, RandomSequence(5.0f));
  Names expected;
  for (int64_t i = 0; i < kCount; ++i) {
    const FullName& name = by_id.Next();
    expected.emplace_back(name.first, name.last);
  }
  UniqueNameDraws outgrowing(first, last, {}, 100, RandomSequence(5.0f));
  for (int64_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(outgrowing.numbering_names(), i >= kFewNames) << "after " << i << " names";
    const FullName& name = outgrowing.Next();
    ASSERT_EQ(std::make_pair(std::string(name.first), std::string(name.last)),
              expected[static_cast<size_t>(i)])
        << "name " << i;
  }
  EXPECT_FALSE(outgrowing.drawing_exactly());
}

// Past the Windows program's count, the clocks take over from whichever
// way the run draws when plain draws stop, or at once from exact draws:
// to the last name, every full name exactly once.
TEST(UniqueDrawsTest, PastTheWindowsCountTheClocksTakeOverToTheLastName) {
  std::vector<std::pair<std::string, int>> many_first;
  std::vector<std::pair<std::string, int>> many_last;
  // Weights nearly alike: plain draws last past the 32,767th name.
  for (int i = 0; i < 300; ++i) {
    many_first.push_back({"F" + std::to_string(i), 1 + i % 2});
    if (i < 200) many_last.push_back({"L" + std::to_string(i), 2 + i % 3});
  }
  // ANN takes nearly every plain draw: once her 20,000 names are given,
  // plain draws stop well before the 32,767th name.
  std::vector<std::pair<std::string, int>> one_heavy_first = {{"ANN", 30000}, {"BOB", 1}};
  std::vector<std::pair<std::string, int>> flat_last;
  for (int i = 0; i < 20000; ++i) flat_last.push_back({"S" + std::to_string(i), 1});
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int>>& first;
    std::vector<std::pair<std::string, int>>& last;
    bool exact_at_the_windows_count;
  } cases[] = {
      {"from plain draws", many_first, many_last, false},
      {"from exact draws", one_heavy_first, flat_last, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const NameTable first = TableOf(c.first);
    const NameTable last = TableOf(c.last);
    const auto all = AllFullNames(first, last, {});
    ASSERT_GT(all.size(), static_cast<size_t>(kClockDrawsAfter));
    for (const int64_t expected : {int64_t{1}, static_cast<int64_t>(all.size())}) {
      UniqueNameDraws draws(first, last, {}, expected, RandomSequence(9.0f));
      std::set<std::pair<std::string, std::string>> given;
      for (size_t i = 0; i < all.size(); ++i) {
        if (i == static_cast<size_t>(kClockDrawsAfter)) {
          EXPECT_EQ(draws.drawing_exactly(), c.exact_at_the_windows_count);
          EXPECT_FALSE(draws.drawing_by_clocks());
        }
        const FullName& name = draws.Next();
        ASSERT_TRUE(given.insert({std::string(name.first), std::string(name.last)}).second)
            << name.first << " " << name.last << " given twice, name " << i;
      }
      EXPECT_EQ(given, all);
      EXPECT_TRUE(draws.drawing_by_clocks());
      EXPECT_FALSE(draws.drawing_exactly());
    }
  }
}

// Names handed out a block at a time by their ids, with the plain lines
// drawn on a second thread, are the names Next gives one at a time: through
// plain draws, exact draws and the clocks, for one table and for two.
// Lists whose long runs go each way after plain draws, and the names a run
// of each gives one by one through Next.
class LongRuns {
 public:
  struct Case {
    const char* what;
    FirstNameTables first_names;
    const NameTable* last_names;
    int64_t count;
    bool plain_to_the_end;
  };
  struct Given {
    Names names;
    std::vector<Sex> sexes;
  };

  LongRuns() {
    std::vector<std::pair<std::string, int>> firsts;
    std::vector<std::pair<std::string, int>> females;
    std::vector<std::pair<std::string, int>> lasts;
    for (int i = 0; i < 300; ++i) {
      firsts.push_back({"F" + std::to_string(i), 1 + i % 2});
      females.push_back({i % 3 == 0 ? "F" + std::to_string(i) : "W" + std::to_string(i), 1 + i % 5});
      if (i < 250) lasts.push_back({"L" + std::to_string(i), 2 + i % 3});
    }
    first_ = TableOf(firsts);
    female_ = TableOf(females);
    last_ = TableOf(lasts);
    std::vector<std::pair<std::string, int>> flat;
    for (int i = 0; i < 20000; ++i) flat.push_back({"S" + std::to_string(i), 1});
    flat_last_ = TableOf(flat);
  }

  std::vector<Case> Cases() const {
    return {
        {"plain draws only", {nullptr, &first_}, &last_, 40000, true},
        {"plain draws, then the clocks", {nullptr, &first_}, &last_, 75000, false},
        {"exact draws, then the clocks", {nullptr, &heavy_first_}, &flat_last_, 40000, false},
        {"two tables to the last name", {&female_, &first_}, &last_, 125000, false},
    };
  }

  // Numbered from the start, as every long run is.
  static constexpr int64_t kExpected = kFewNames + 1;
  static constexpr float kSeed = 4.0f;

  static Given OneByOne(const Case& c) {
    UniqueNameDraws draws(c.first_names, *c.last_names, {}, kExpected, RandomSequence(kSeed));
    Given given;
    for (int64_t i = 0; i < c.count; ++i) {
      const FullName& name = draws.Next();
      given.names.emplace_back(name.first, name.last);
      given.sexes.push_back(name.sex);
    }
    return given;
  }

  static void ExpectNameAt(const FullName& name, const Given& given, int64_t at) {
    const auto place = static_cast<size_t>(at);
    ASSERT_EQ(std::make_pair(std::string(name.first), std::string(name.last)), given.names[place])
        << "name " << at;
    ASSERT_EQ(name.sex, given.sexes[place]) << "name " << at;
  }

 private:
  NameTable first_{1};
  NameTable female_{1};
  NameTable last_{1};
  // ANN takes nearly every plain draw: once her names are given, plain
  // draws stop well before the 32,767th name.
  NameTable heavy_first_ = TableOf({{"ANN", 30000}, {"BOB", 1}});
  NameTable flat_last_{1};
};

TEST(UniqueDrawsTest, NamesByIdsInBlocksAreTheNamesOfNext) {
  const LongRuns runs;
  for (const LongRuns::Case& c : runs.Cases()) {
    SCOPED_TRACE(c.what);
    const LongRuns::Given reference = LongRuns::OneByOne(c);
    UniqueNameDraws by_ids(c.first_names, *c.last_names, {}, LongRuns::kExpected,
                           RandomSequence(LongRuns::kSeed));
    std::vector<FullNameIds> block(1000);
    int64_t given = 0;
    // Blocks of uneven sizes, single names among them.
    for (int64_t size = 1; given < c.count; size = size * 7 % 1000 + 1) {
      const int64_t now = std::min(size, c.count - given);
      by_ids.NextIds(block.data(), now);
      for (int64_t i = 0; i < now; ++i) {
        LongRuns::ExpectNameAt(by_ids.Spelled(block[static_cast<size_t>(i)]), reference, given + i);
      }
      given += now;
    }
    EXPECT_EQ(by_ids.drawing_by_clocks(), !c.plain_to_the_end);
  }
}

// The plain names a team hands out, then NextIds for the rest, are the
// names of Next: the team leaves the bits, the random source and the count
// of names as trying the lines in turn leaves them, for exact draws and the
// clocks to go on from.
TEST(UniqueDrawsTest, PlainNamesOnATeamThenNextIdsAreTheNamesOfNext) {
  const LongRuns runs;
  for (const int members : {2, 5}) {
    ThreadTeam team(members);
    for (const LongRuns::Case& c : runs.Cases()) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(members) + " members");
      const LongRuns::Given reference = LongRuns::OneByOne(c);
      UniqueNameDraws draws(c.first_names, *c.last_names, {}, LongRuns::kExpected,
                            RandomSequence(LongRuns::kSeed));
      ASSERT_TRUE(draws.can_try_plain_draws_on_team());
      std::vector<std::vector<FullNameIds>> made(static_cast<size_t>(team.size()));
      int64_t given = 0;
      const auto make = [&made](int member, const FullNameIds* names, int64_t count, int64_t) {
        made[static_cast<size_t>(member)].assign(names, names + count);
      };
      const auto write = [&](int64_t) {
        for (const std::vector<FullNameIds>& share : made) {
          for (const FullNameIds& ids : share) {
            LongRuns::ExpectNameAt(draws.Spelled(ids), reference, given++);
          }
        }
        return !::testing::Test::HasFatalFailure();
      };
      const int64_t handed_out = draws.GivePlainNamesOnTeam(team, c.count, {make, write});
      EXPECT_EQ(handed_out, given);
      EXPECT_EQ(given == c.count, c.plain_to_the_end);
      EXPECT_EQ(draws.plain_draws_stopped(), !c.plain_to_the_end);
      EXPECT_FALSE(draws.can_try_plain_draws_on_team());
      for (; given < c.count; ++given) {
        LongRuns::ExpectNameAt(draws.Spelled(draws.NextIds()), reference, given);
      }
    }
  }
}

// Only a run whose names are kept in the dense layout, and none handed out
// yet, can try its plain draws on a team.
TEST(UniqueDrawsTest, OnlyADenseRunNotYetBegunTriesOnATeam) {
  const NameTable first = TableOf({{"ANN", 2}, {"BOB", 1}});
  std::vector<std::pair<std::string, int>> many;
  for (int i = 0; i < 100000; ++i) many.push_back({"S" + std::to_string(i), 1});
  const NameTable last = TableOf(many);
  // 200,000 full names: dense for a run of most of them, sparse for a few.
  UniqueNameDraws dense(first, last, {}, 150000, RandomSequence(1.0f));
  EXPECT_TRUE(dense.can_try_plain_draws_on_team());
  dense.NextIds();
  EXPECT_FALSE(dense.can_try_plain_draws_on_team());
  const NameTable wide_first = TableOf(many);
  UniqueNameDraws sparse(wide_first, last, {}, kFewNames + 1, RandomSequence(1.0f));
  EXPECT_TRUE(sparse.numbering_names());
  EXPECT_FALSE(sparse.can_try_plain_draws_on_team());
  UniqueNameDraws by_spelling(first, last, {}, 1000, RandomSequence(1.0f));
  EXPECT_FALSE(by_spelling.can_try_plain_draws_on_team());
}

}  // namespace
}  // namespace ostrelle
