// Seeds stay valid for --unique: a run's names for a seed were fingerprinted
// once and kept here, for lists where the run turns to exact draws early and
// goes on to the very last full name, in every spelling and for --sex any,
// for the census lists, and for runs that go on with the clocks. The
// bookkeeping behind the draws may change; the names a seed gives may not.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/unique/unique_draws.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"
#include "tests/first_difference.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

using ListLines = std::vector<std::pair<std::string, int>>;

// FNV-1a over every name drawn, with its sex, in order.
class Fingerprint {
 public:
  void Add(const FullName& name) {
    Mix(name.first);
    Mix("\x1f");
    Mix(name.last);
    Mix(name.sex == Sex::kFemale ? "\x1f"
                                   "F\n"
                                 : "\x1f"
                                   "M\n");
  }
  uint64_t value() const { return hash_; }

 private:
  void Mix(std::string_view bytes) {
    for (char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001B3u;
    }
  }
  uint64_t hash_ = 0xCBF29CE484222325u;
};

// A name and its sex as a line of text, for showing where two runs part.
void AppendLine(std::string& lines, const FullName& name) {
  lines.append(name.first).append(" ").append(name.last);
  lines += name.sex == Sex::kFemale ? " (F)\n" : " (M)\n";
}

struct SeededRun {
  float seed;
  int64_t count;  // 0: every full name the lists can give
  uint64_t fingerprint;
};

// How a run's last name was drawn, so that rows meant for a way test it.
enum class LastDrawn { kPlainly, kExactly, kByClocks };

// Draws each run's names and compares their fingerprint, with the bits of
// names given kept in either layout. Only the fingerprint was kept, so a
// run whose names changed in both layouts alike shows no line; one whose
// layouts part shows the first name where they do.
void ExpectTheKeptNames(const FirstNameTables& first_names, const NameTable& last_names,
                        const NameSpelling& spelling, const std::vector<SeededRun>& runs,
                        LastDrawn last_drawn) {
  const int64_t limit = CountDistinctFullNames(first_names, last_names, spelling);
  for (const SeededRun& run : runs) {
    SCOPED_TRACE("seed " + std::to_string(run.seed));
    const int64_t count = run.count == 0 ? limit : run.count;
    std::string first_layout_names;
    // A small count keeps only the words of bits set, a large one every word.
    for (const int64_t expected : {count, int64_t{1} << 40}) {
      SCOPED_TRACE("expecting " + std::to_string(expected));
      UniqueNameDraws draws(first_names, last_names, spelling, expected, RandomSequence(run.seed));
      Fingerprint fingerprint;
      std::string names;
      for (int64_t i = 0; i < count; ++i) {
        const FullName name = draws.Next();
        fingerprint.Add(name);
        AppendLine(names, name);
      }
      EXPECT_EQ(fingerprint.value(), run.fingerprint)
          << "0x" << std::hex << fingerprint.value() << " for " << std::dec << count << " names";
      if (expected == count) {
        first_layout_names = std::move(names);
      } else {
        EXPECT_PRED_FORMAT2(SameLines, names, first_layout_names);
      }
      EXPECT_EQ(draws.drawing_exactly(), last_drawn == LastDrawn::kExactly);
      EXPECT_EQ(draws.drawing_by_clocks(), last_drawn == LastDrawn::kByClocks);
    }
  }
}

NameSpelling SpellingOf(NameCase name_case, bool utf8) {
  NameSpelling spelling;
  spelling.name_case = name_case;
  spelling.utf8 = utf8;
  return spelling;
}

// Weights far apart, a blank name in each list, a name on two lines, and
// names that differ in case only: "bob"/"BOB" and "SMITH"/"Smith" are one
// name in title and upper case, two as the lists have them.
const ListLines kFirstNames = {{"ANN", 4000}, {"", 30},   {"bob", 2},     {"BOB", 5},
                               {"CY", 3},     {"ANN", 3}, {"JOS\xC9", 1}, {"MCKAY", 60}};
const ListLines kSurnames = {{"SMITH", 9000}, {"Smith", 2}, {"", 40},        {"O'NEIL", 1},
                             {"MCKAY", 7},    {"ROE", 1},   {"DUB\xC9", 300}};

TEST(UniqueDrawsSeedsTest, SmallListsToTheLastNameInEverySpelling) {
  const NameTable first = TableOf(kFirstNames);
  const NameTable last = TableOf(kSurnames);
  const struct {
    const char* what;
    NameSpelling spelling;
    std::vector<SeededRun> runs;
  } cases[] = {
      {"as is",
       SpellingOf(NameCase::kAsIs, false),
       {{1.0f, 0, 0xe98a70f2a2fa429f},
        {2.5f, 0, 0xddb55b95f77da5df},
        {86399.999f, 0, 0x13579adf96dd1937},
        {7.0f, 17, 0x6c38cd6b81dccdec}}},
      {"title",
       SpellingOf(NameCase::kTitle, false),
       {{1.0f, 0, 0xbd44b64b3f486626},
        {45296.789f, 0, 0x3d47c0996b258c10},
        {7.0f, 11, 0xfd6cb8252dd5ecd7}}},
      {"upper, UTF-8",
       SpellingOf(NameCase::kUpper, true),
       {{1.0f, 0, 0x74ebd544cfc8e9a}, {2024.5f, 0, 0xbd783a9ec4c84e9c}}},
      {"upper", SpellingOf(NameCase::kUpper, false), {{3.0f, 0, 0x3e410c2075c86f2a}}},
      {"as is, UTF-8", SpellingOf(NameCase::kAsIs, true), {{3.0f, 0, 0x55849ef72962239f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectTheKeptNames(FirstNameTables{nullptr, &first}, last, c.spelling, c.runs,
                       LastDrawn::kExactly);
  }
}

// 40 first names and 50 surnames of uneven weights: plain draws carry the
// run a long way before exact draws take over for the rest.
TEST(UniqueDrawsSeedsTest, ListsWherePlainDrawsLastLongerToTheLastName) {
  ListLines first_lines;
  ListLines last_lines;
  for (int i = 0; i < 50; ++i) {
    if (i < 40) first_lines.push_back({"F" + std::to_string(i), 1 + (i * i) % 97});
    last_lines.push_back({"L" + std::to_string(i), 1 + (i * 7) % 23 + (i == 3 ? 400 : 0)});
  }
  const NameTable first = TableOf(first_lines);
  const NameTable last = TableOf(last_lines);
  ExpectTheKeptNames(FirstNameTables{nullptr, &first}, last, {},
                     {{1.0f, 0, 0x168c0aa18f2adba3},
                      {2.5f, 0, 0x5e37560cdebfb5c1},
                      {31.25f, 0, 0x278d8bfcad528787},
                      {86399.0f, 0, 0x2aae2cff397169c1}},
                     LastDrawn::kExactly);
  ExpectTheKeptNames(FirstNameTables{nullptr, &first}, last, {}, {{5.0f, 1500, 0x9c506a74c53ee61f}},
                     LastDrawn::kExactly);
}

// Lists of more full names than the Windows program's count, to the last
// name: 250 first names and 200 surnames of uneven weights, drawn exactly
// before the 32,767th name and by the clocks after it; and 300 and 200 of
// nearly even weights, whose plain draws last past it and hand over to the
// clocks.
TEST(UniqueDrawsSeedsTest, ListsOfMoreNamesThanTheWindowsCountToTheLastName) {
  ListLines first_lines;
  ListLines last_lines;
  for (int i = 0; i < 250; ++i) {
    first_lines.push_back({"F" + std::to_string(i), 1 + (i * i) % 89});
    if (i < 200) last_lines.push_back({"L" + std::to_string(i), 1 + (i * 13) % 31});
  }
  const NameTable first = TableOf(first_lines);
  const NameTable last = TableOf(last_lines);
  ExpectTheKeptNames(FirstNameTables{nullptr, &first}, last, {},
                     {{1.0f, 0, 0x30a19564ff4a184f}, {3.5f, 45000, 0x4dd05364e11ec6ed}},
                     LastDrawn::kByClocks);
  ListLines even_first;
  ListLines even_last;
  for (int i = 0; i < 300; ++i) {
    even_first.push_back({"F" + std::to_string(i), 1 + i % 2});
    if (i < 200) even_last.push_back({"L" + std::to_string(i), 2 + i % 3});
  }
  const NameTable even_first_table = TableOf(even_first);
  const NameTable even_last_table = TableOf(even_last);
  ExpectTheKeptNames(FirstNameTables{nullptr, &even_first_table}, even_last_table, {},
                     {{6.0f, 0, 0x79824cdcd6209747}}, LastDrawn::kByClocks);
}

TEST(UniqueDrawsSeedsTest, EitherSexToTheLastName) {
  // ANN and JO in both tables; bob and BOB one name in title case.
  const NameTable female = TableOf({{"ANN", 4000}, {"JO", 1}, {"CY", 3}, {"bob", 1}});
  const NameTable male = TableOf({{"JO", 2}, {"BOB", 3}, {"ANN", 50}, {"", 9}, {"EDD\xC9", 1}});
  const NameTable last = TableOf(kSurnames);
  const FirstNameTables both{&female, &male};
  ExpectTheKeptNames(both, last, {},
                     {{1.0f, 0, 0x7e5137e848c66f3f},
                      {2.5f, 0, 0x32461a6804a6ffaf},
                      {86399.999f, 0, 0x81478b7d93077f50}},
                     LastDrawn::kExactly);
  ExpectTheKeptNames(both, last, SpellingOf(NameCase::kTitle, true),
                     {{1.0f, 0, 0x6ef37c7292451df5},
                      {7.0f, 0, 0x149e01e49122b591},
                      {3.0f, 20, 0x723fb06e5da49a2c}},
                     LastDrawn::kExactly);
}

class UniqueDrawsCensusSeedsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = CensusFolder();
    if (folder.empty()) {
      GTEST_SKIP() << "the census lists are not at " << OSTRELLE_CENSUS_DIR
                   << "; skipping the seeds kept for them";
    }
    male_ = LoadNameTable(folder + "/dist.male.first", kFirstNameCapacity);
    female_ = LoadNameTable(folder + "/dist.female.first", kFemaleFirstNameCapacity);
    last_ = LoadNameTable(folder + "/dist.all.last", kLastNameCapacity);
    ASSERT_TRUE(male_.opened && female_.opened && last_.opened);
  }

  NameListLoad male_;
  NameListLoad female_;
  NameListLoad last_;
};

TEST_F(UniqueDrawsCensusSeedsTest, RunsOfTheLongestCountInEverySpelling) {
  const FirstNameTables male{nullptr, &male_.table};
  ExpectTheKeptNames(male, last_.table, {},
                     {{1.0f, 32767, 0x1a85e872a2ee72b9}, {86399.999f, 32767, 0xe510320733c1355c}},
                     LastDrawn::kPlainly);
  ExpectTheKeptNames(male, last_.table, SpellingOf(NameCase::kTitle, true),
                     {{2024.5f, 32767, 0x6a73f79db673f21a}}, LastDrawn::kPlainly);
  ExpectTheKeptNames(FirstNameTables{&female_.table, nullptr}, last_.table, {},
                     {{3.0f, 32767, 0xa6fbf6deebe2d76e}}, LastDrawn::kPlainly);
  ExpectTheKeptNames(FirstNameTables{&female_.table, &male_.table}, last_.table,
                     SpellingOf(NameCase::kUpper, false), {{45296.789f, 32767, 0x7cacd1ba7b565daf}},
                     LastDrawn::kPlainly);
}

// Past the Windows program's count, plain draws go on as they always did
// until they stop: these runs never turn to the clocks, and give the
// names they gave before the clocks were there.
TEST_F(UniqueDrawsCensusSeedsTest, RunsPastTheWindowsCountKeepTheirPlainDraws) {
  ExpectTheKeptNames(FirstNameTables{nullptr, &male_.table}, last_.table, {},
                     {{1.0f, 100000, 0x988d3492c0b2f51}, {86399.999f, 40000, 0x499ac89871ab0b8d}},
                     LastDrawn::kPlainly);
  ExpectTheKeptNames(FirstNameTables{&female_.table, &male_.table}, last_.table,
                     SpellingOf(NameCase::kTitle, true), {{7.0f, 40000, 0xfe9499663d4ef6c8}},
                     LastDrawn::kPlainly);
}

// Both tables with the census surnames, to the last of their 266,337 full
// names: exact draws, then the clocks from the 32,768th name on.
TEST_F(UniqueDrawsCensusSeedsTest, EitherSexWithCensusSurnamesToTheLastName) {
  const NameTable female = TableOf({{"ANN", 50}, {"JO", 1}});
  const NameTable male = TableOf({{"JO", 2}, {"BOB", 3}});
  ExpectTheKeptNames(FirstNameTables{&female, &male}, last_.table, {},
                     {{2.5f, 0, 0x7730b4ff83080be0}}, LastDrawn::kByClocks);
}

TEST_F(UniqueDrawsCensusSeedsTest, CensusFirstNamesWithAFewSurnamesToTheLastName) {
  const NameTable last = TableOf({{"SMITH", 9000}, {"DOE", 20}, {"ROE", 1}});
  ExpectTheKeptNames(FirstNameTables{nullptr, &male_.table}, last, {},
                     {{1.0f, 0, 0x698b40b8d43f7f8a}, {2.5f, 0, 0x1e26ba13bd7c1f2c}},
                     LastDrawn::kExactly);
  ExpectTheKeptNames(FirstNameTables{&female_.table, &male_.table}, last,
                     SpellingOf(NameCase::kTitle, false), {{7.0f, 0, 0xde345064fc9c1ddf}},
                     LastDrawn::kExactly);
}

TEST_F(UniqueDrawsCensusSeedsTest, AFewFirstNamesWithCensusSurnamesToTheLastName) {
  const NameTable first = TableOf({{"ANN", 50}, {"BOB", 1}});
  ExpectTheKeptNames(FirstNameTables{nullptr, &first}, last_.table, {},
                     {{1.0f, 0, 0x274768bd9d967769}}, LastDrawn::kByClocks);
}

}  // namespace
}  // namespace ostrelle
