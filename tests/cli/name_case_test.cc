/*
 * Checks how a name's capitals are written for each choice of case, and which texts choose one,
 * with tables of plain inputs and results.
 */
#include "cli/name_case.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

TEST(NameCaseTest, CapitalsOfEachCase) {
  struct Case {
    const char* name;
    NameCase name_case;
    const char* written;
  };
  // In title case each part after a space or hyphen starts anew. "MCA" gives "McA" because a
  // letter follows the prefix, while "MC" alone gives "Mc". A leading apostrophe is passed over to
  // reach the first letter, but a byte outside ASCII counts as the start of the part, so the M
  // after it turns small.
  const Case cases[] = {
      {"JAMES", NameCase::kTitle, "James"},
      {"smith", NameCase::kTitle, "Smith"},
      {"MCDONALD", NameCase::kTitle, "McDonald"},
      {"mcdonald", NameCase::kTitle, "McDonald"},
      {"MC", NameCase::kTitle, "Mc"},          // no letter after the prefix
      {"MCA", NameCase::kTitle, "McA"},
      {"MACDONALD", NameCase::kTitle, "Macdonald"},
      {"SMITH-JONES", NameCase::kTitle, "Smith-Jones"},
      {"SMITH-MCKAY", NameCase::kTitle, "Smith-McKay"},
      {"DE LA CRUZ", NameCase::kTitle, "De La Cruz"},
      {"JEAN--PAUL", NameCase::kTitle, "Jean--Paul"},
      {"O'BRIEN", NameCase::kTitle, "O'brien"},  // parts split at spaces and hyphens only
      {"'ABE", NameCase::kTitle, "'Abe"},
      {"\xC9MILE", NameCase::kTitle, "\xC9mile"},        // Windows-1252 capital E acute kept
      {"\xC3\x89MILE", NameCase::kTitle, "\xC3\x89mile"},  // UTF-8 kept, byte for byte
      {"M\xDCLLER", NameCase::kTitle, "M\xDCller"},
      {"", NameCase::kTitle, ""},
      {"james mcdonald", NameCase::kUpper, "JAMES MCDONALD"},
      {"m\xFCller", NameCase::kUpper, "M\xFCLLER"},  // ü stays small: only ASCII changes
      {"McDonald", NameCase::kAsIs, "McDonald"},
      {"mIxEd", NameCase::kAsIs, "mIxEd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CasedName(c.name, c.name_case), c.written);
  }
}

// The texts must match exactly: "Title" with a capital is no case, and an unknown text gives an
// empty optional and not a default.
TEST(NameCaseTest, NamesOfTheCases) {
  EXPECT_EQ(NameCaseFromText("as-is"), NameCase::kAsIs);
  EXPECT_EQ(NameCaseFromText("title"), NameCase::kTitle);
  EXPECT_EQ(NameCaseFromText("upper"), NameCase::kUpper);
  EXPECT_FALSE(NameCaseFromText("Title").has_value());
  EXPECT_FALSE(NameCaseFromText("lower").has_value());
}

}  // namespace
}  // namespace ostrelle
