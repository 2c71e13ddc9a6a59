#include "cli/shaping/spellings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/shaping/padded_text.h"

namespace ostrelle {
namespace {

// Spellings of every length around a record's room, and long ones between
// short ones, read back by id before and after more are added.
TEST(SpellingsTest, EachIdReadsBackItsSpelling) {
  const std::vector<std::string> kept = {
      "",
      "A",
      "SMITH",
      std::string(14, 'B'),
      std::string(15, 'C'),                      // the most a record holds
      std::string(16, 'D'),                      // the fewest kept behind the records
      "JOS\xC3\x89",
      std::string("M\xC3\x9C" "LLER-\xC3\x85STR\xC3\x96M"),  // long in UTF-8
      std::string(40, 'E'),
      "LI",
  };
  Spellings spellings;
  for (size_t id = 0; id < kept.size(); ++id) {
    spellings.Add(kept[id]);
    ASSERT_EQ(spellings.size(), id + 1);
    for (size_t earlier = 0; earlier <= id; ++earlier) {
      SCOPED_TRACE(kept[earlier]);
      EXPECT_EQ(spellings[earlier], kept[earlier]);
      EXPECT_EQ(spellings.Padded(earlier).view(), kept[earlier]);
    }
  }
}

// A name copied in fixed steps gives its bytes, and writes past its end
// only within a step, which the next bytes then overwrite.
TEST(SpellingsTest, APaddedNameIsPutWithinItsStepsAndEndsWhereItsBytesDo) {
  Spellings spellings;
  const std::vector<std::string> names = {"", "AL", std::string(15, 'C'), std::string(16, 'D'),
                                          std::string(33, 'E')};
  for (const std::string& name : names) spellings.Add(name);
  for (size_t id = 0; id < names.size(); ++id) {
    SCOPED_TRACE(names[id]);
    std::string line(64 + PaddedText::kCopyStep, '#');
    char* const end = PutName(line.data(), spellings.Padded(id));
    EXPECT_EQ(end - line.data(), static_cast<std::ptrdiff_t>(names[id].size()));
    EXPECT_EQ(line.substr(0, names[id].size()), names[id]);
    const size_t steps = names[id].empty() ? 1 : (names[id].size() + 15) / 16;
    EXPECT_EQ(line.find_first_not_of('#', steps * PaddedText::kCopyStep), std::string::npos)
        << "written past its last step";
  }
}

}  // namespace
}  // namespace ostrelle
