#include "cli/unique/names/distinct_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/shaping/name_spelling.h"
#include "cli/shaping/output_formats.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// Names added one by one, with no room made for them first, keep their
// ids in the order they came as the index grows, and are found by spelling.
TEST(DistinctNamesTest, AddedNamesKeepTheirIdsAsTheIndexGrows) {
  DistinctNames names;
  EXPECT_EQ(names.IdOf("SMITH"), kNoName);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 1000; ++i) {
      const auto [id, added] = names.Add("NAME" + std::to_string(i));
      ASSERT_EQ(id, i);
      ASSERT_EQ(added, round == 0) << "the second time, the name is known";
    }
  }
  EXPECT_EQ(names.size(), 1000);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(names.IdOf("NAME" + std::to_string(i)), i);
    ASSERT_EQ(names.spellings[static_cast<size_t>(i)], "NAME" + std::to_string(i));
  }
  EXPECT_EQ(names.IdOf("NAME1000"), kNoName);
  EXPECT_EQ(names.IdOf(""), kNoName);
}

// A list's names by spelling: names written alike are one name, whose
// weight is all their slots, and each slot knows its name's id.
TEST(DistinctNamesTest, NamesWrittenAlikeAreOneWithAllTheirSlots) {
  const NameTable table = TableOf({{"SMITH", 3}, {"JONES", 1}, {"Smith", 2}, {"BROWN", 1}});
  struct Case {
    NameCase name_case;
    std::vector<std::string> spellings;
    std::vector<int64_t> weights;
    std::vector<int32_t> slot_ids;
  };
  const Case cases[] = {
      {NameCase::kAsIs, {"SMITH", "JONES", "Smith", "BROWN"}, {3, 1, 2, 1}, {0, 0, 0, 1, 2, 2, 3}},
      {NameCase::kTitle, {"Smith", "Jones", "Brown"}, {5, 1, 1}, {0, 0, 0, 1, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.name_case));
    const DistinctNames names = FindDistinctNames(table, SpellingFor(c.name_case, OutputFormat::kTxt, TextEncoding::kWindows1252));
    ASSERT_EQ(names.size(), static_cast<int32_t>(c.spellings.size()));
    for (size_t id = 0; id < c.spellings.size(); ++id) {
      EXPECT_EQ(names.spellings[id], c.spellings[id]);
      EXPECT_EQ(names.IdOf(c.spellings[id]), static_cast<int32_t>(id));
    }
    EXPECT_EQ(names.weights, c.weights);
    EXPECT_EQ(names.slot_ids, c.slot_ids);
  }
}

}  // namespace
}  // namespace ostrelle
