#include "cli/options/did_you_mean.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ostrelle {
namespace {

TEST(DidYouMeanTest, EditsCountEachLetterPutInLeftOutChangedOrSwapped) {
  struct Case {
    std::string_view a;
    std::string_view b;
    size_t edits;
  };
  const Case cases[] = {
      {"count", "count", 0},   {"COUNT", "count", 0},   {"coutn", "count", 1},
      {"cont", "count", 1},    {"counts", "count", 1},  {"cxunt", "count", 1},
      {"ocunt", "count", 1},   {"ocutn", "count", 2},   {"", "set", 3},
      {"set", "", 3},          {"sex", "set", 1},       {"seed", "sex", 2},
      {"colour", "count", 4},  {"ANY", "any", 0},       {"ZAP", "zap", 0},
      {"ca", "abc", 3},  // a swap's letters are not edited again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(EditsBetween(c.a, c.b), c.edits);
    EXPECT_EQ(EditsBetween(c.b, c.a), c.edits);
  }
}

TEST(DidYouMeanTest, SuggestsTheNearestNamesWhenNearEnough) {
  const std::vector<std::string_view> names = {"count", "sex",    "set",  "seed",
                                               "output", "unique", "show-seed"};
  struct Case {
    std::string_view typed;
    std::vector<std::string_view> suggested;
  };
  const Case cases[] = {
      {"coutn", {"count"}},
      {"Count", {"count"}},
      {"sed", {"sex", "set", "seed"}},  // ties all shown, in the names' order
      {"sets", {"set"}},                // one edit beats two
      {"unqiue", {"unique"}},
      {"uniqeu", {"unique"}},
      {"unque", {"unique"}},
      {"uique", {"unique"}},
      {"shwseed", {"show-seed"}},      // two edits, allowed from six letters
      {"uotptu", {"output"}},
      {"unxyze", {}},                  // three edits, too many even then
      {"ouptu", {}},                   // two edits, too many for five letters
      {"out", {"output"}},             // an abbreviation
      {"outp", {"output"}},
      {"ou", {}},                      // too short to abbreviate
      {"sh", {}},
      {"colour", {}},
      {"", {}},
      {"x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NearestNames(c.typed, names), c.suggested);
  }
}

TEST(DidYouMeanTest, SaysTheNamesAsAQuestion) {
  EXPECT_EQ(DidYouMean({}), "");
  EXPECT_EQ(DidYouMean({"--count"}), "; did you mean '--count'?");
  EXPECT_EQ(DidYouMean({"a", "b"}), "; did you mean 'a' or 'b'?");
  EXPECT_EQ(DidYouMean({"a", "b", "c"}), "; did you mean 'a', 'b' or 'c'?");
}

}  // namespace
}  // namespace ostrelle
