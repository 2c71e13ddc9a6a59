// ostrelle-cli --sex: women's names from FEMALEFIRSTNAMES.TXT, either sex
// with equal chance per line, and the lists each choice needs.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/full_name_draws.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// One slot each (frequency 0), so a slot number is a line number.
constexpr char kOneSlotSurnames[] =
    "SMITH          0.000\r\nJOHNSON        0.000\r\nWILLIAMS       0.000\r\n";
constexpr char kOneSlotMen[] = "JAMES          0.000\r\nJOHN           0.000\r\n";
// No woman's name is also a man's in these lists, so a first name alone tells which list it came
// from.
constexpr char kOneSlotWomen[] =
    "MARY           0.000\r\nLINDA          0.000\r\nJEAN           0.000\r\n";

// Splits at LF and drops one CR before it, so the same tests work for both line ends. A line end
// at the very end of the text adds no empty line, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A separator at the end adds no empty last part, and an empty text gives no parts, so callers
// that read part 0 need a line with something in it.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

std::string Lowered(std::string text) {
  // std::tolower is undefined for a negative value other than EOF, which a plain char above 127
  // can be; the cast to unsigned char prevents that.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class SexTest : public CliTest {
 protected:
  // gtest makes a new fixture for each test, so a test may remove or replace a list without any
  // effect on the others.
  void SetUp() override {
    WriteLists(kOneSlotSurnames, kOneSlotMen);
    lists_.Write("FEMALEFIRSTNAMES.TXT", kOneSlotWomen);
  }

  // The run's output file, or "" when it failed.
  std::string Output(std::vector<std::string> arguments) {
    const std::string path = outputs_.PathOf("names.out");
    // Without this, a run that reported success but wrote nothing would pass on the bytes of the
    // run before.
    RemoveFile(path);
    arguments.insert(arguments.end(), {"--output", path});
    // A failed run gives "", which callers rule out with ASSERT_NE where they go on to use the
    // text; errors_ still holds the reason.
    if (Run(WithLists(arguments)) != kExitSuccess) return "";
    return ReadWholeFile(path);
  }

  static void RemoveFile(const std::string& path) { std::remove(path.c_str()); }
};

// The women's names are put into a second folder under the male list's file name. A plain run
// there must give the same bytes, which shows that female changes the list and not the way of
// drawing.
TEST_F(SexTest, FemaleDrawsAsAMaleRunWouldFromTheFemaleList) {
  const std::string female = Output({"--sex", "female", "--count", "200", "--seed", "5"});
  ASSERT_NE(female, "") << errors_;
  // The same draws as a plain run whose first-name list held the women's names.
  ScratchFolder as_men;
  as_men.Write("LASTNAMES.TXT", kOneSlotSurnames);
  as_men.Write("FIRSTNAMES.TXT", kOneSlotWomen);
  const std::string path = outputs_.PathOf("as_men.txt");
  ASSERT_EQ(Run({"--count", "200", "--seed", "5", "--lists", as_men.path(), "--output", path}),
            kExitSuccess);
  EXPECT_EQ(female, ReadWholeFile(path));
  std::set<std::string> first_names;
  for (const std::string& line : Lines(female)) first_names.insert(Split(line, ' ')[0]);
  // Equality with the full set also shows that all three women's names can be reached, not just
  // some of them.
  EXPECT_EQ(first_names, (std::set<std::string>{"MARY", "LINDA", "JEAN"}));
}

// The same names are asked for with a good female list, with none and with a blank one, so a male
// run that so much as loaded the list would be noticed.
TEST_F(SexTest, MaleIsTheDefaultAndNeedsNoFemaleList) {
  const std::string with_female_list = Output({"--count", "50", "--seed", "8"});
  ASSERT_NE(with_female_list, "");
  EXPECT_EQ(Output({"--sex", "male", "--count", "50", "--seed", "8"}), with_female_list);
  RemoveFile(lists_.PathOf("FEMALEFIRSTNAMES.TXT"));
  EXPECT_EQ(Output({"--sex", "male", "--count", "50", "--seed", "8"}), with_female_list)
      << errors_;
  // Nor does it look at a broken one.
  lists_.Write("FEMALEFIRSTNAMES.TXT", "\r\n");
  // The header has no sex field, because every line of a male run would hold the same value.
  EXPECT_EQ(Output({"--count", "50", "--seed", "8", "--format", "csv"})
                .rfind("first,last" + kDefaultLineEnd, 0),
            0u);
}

// Each line takes one value for its sex (the lower half of the values is
// female), then its surname's and its first name's, as this replays.
TEST_F(SexTest, AnyTakesOneValueForTheSexBeforeEachLinesTwoDraws) {
  // These must stand in the order of the list files, because the slot drawn is used as a line
  // number to pick the name.
  const std::vector<std::string> surnames = {"SMITH", "JOHNSON", "WILLIAMS"};
  const std::vector<std::string> men = {"JAMES", "JOHN"};
  const std::vector<std::string> women = {"MARY", "LINDA", "JEAN"};
  for (float seed : {1.0f, 45296.789f}) {
    SCOPED_TRACE(seed);
    // std::to_string writes six decimals. Floats near 45296 lie 1/256 apart, so that is fine
    // enough for the text to read back as the same float.
    const std::string any = Output({"--sex", "any", "--count", "400", "--seed",
                                    std::to_string(seed), "--format", "csv"});
    ASSERT_NE(any, "") << errors_;
    RandomSequence source(seed);
    std::string expected = "first,last,sex" + kDefaultLineEnd;
    int women_drawn = 0;
    for (int line = 0; line < 400; ++line) {
      const bool female = source.NextValue() < 0.5;
      // Each statement takes one value, which fixes the order as sex, surname, first name. In a
      // single expression the order of the calls could be left to the compiler. Slots start at 1,
      // hence the - 1.
      const std::string& surname = surnames[SlotForRandomValue(3, source.NextValue()) - 1];
      const std::vector<std::string>& first_names = female ? women : men;
      const std::string& first = first_names[SlotForRandomValue(
          static_cast<int32_t>(first_names.size()), source.NextValue()) - 1];
      expected += first + "," + surname + (female ? ",female" : ",male") + kDefaultLineEnd;
      // The bool counts as 1 or 0.
      women_drawn += female;
    }
    EXPECT_EQ(any, expected);
    // The spread for 400 even chances is the square root of 400 x 0.5 x 0.5, which is 10, so the
    // bounds stand 60 names from the middle. The seeds are fixed, so the count does not vary
    // between runs.
    EXPECT_GT(women_drawn, 140);  // equal chances: 200 on average, 10 deviations is 50
    EXPECT_LT(women_drawn, 260);
  }
}

// One seed is written in three formats. The text run carries no sex, so the sex of each line is
// worked out from its first name and then looked for in the other two.
TEST_F(SexTest, OnlyAnyAddsTheSexFieldAndEveryFormatDrawsTheSameNames) {
  const std::string txt = Output({"--sex", "any", "--count", "30", "--seed", "3"});
  const std::string csv = Output({"--sex", "any", "--count", "30", "--seed", "3", "--format", "csv",
                                  "--case", "title"});
  const std::string json = Output({"--sex", "any", "--count", "30", "--seed", "3", "--format",
                                   "json"});
  const std::vector<std::string> txt_lines = Lines(txt);
  const std::vector<std::string> csv_lines = Lines(csv);
  const std::vector<std::string> json_lines = Lines(json);
  // 30 names make 30 text lines, 31 CSV lines with the header, and 32 JSON lines with the opening
  // and closing brackets. The extra first line is why the loop compares line i with i + 1.
  ASSERT_EQ(txt_lines.size(), 30u);
  ASSERT_EQ(csv_lines.size(), 31u);
  ASSERT_EQ(json_lines.size(), 32u);
  const std::set<std::string> women = {"MARY", "LINDA", "JEAN"};
  for (size_t i = 0; i < txt_lines.size(); ++i) {
    SCOPED_TRACE(txt_lines[i]);
    const std::vector<std::string> names = Split(txt_lines[i], ' ');
    const std::string sex = women.count(names[0]) != 0 ? "female" : "male";
    const std::string title_first = names[0].substr(0, 1) + Lowered(names[0].substr(1));
    const std::string title_last = names[1].substr(0, 1) + Lowered(names[1].substr(1));
    EXPECT_EQ(csv_lines[i + 1], title_first + "," + title_last + "," + sex);
    // The last object must have no comma after it, or the array would not be valid JSON.
    EXPECT_EQ(json_lines[i + 1], "  {\"first\": \"" + names[0] + "\", \"last\": \"" + names[1] +
                                     "\", \"sex\": \"" + sex + "\"}" +
                                     (i + 1 < txt_lines.size() ? "," : ""));
  }
  EXPECT_EQ(csv_lines[0], "first,last,sex");
  for (const char* sex : {"male", "female"}) {
    SCOPED_TRACE(sex);
    EXPECT_EQ(Output({"--sex", sex, "--count", "3", "--seed", "3", "--format", "csv"})
                  .rfind("first,last" + kDefaultLineEnd, 0),
              0u);
    // The whole text is searched, so neither the key nor a value may hint at the sex when it was
    // fixed by the arguments.
    EXPECT_EQ(Output({"--sex", sex, "--count", "3", "--seed", "3", "--format", "json"})
                  .find("sex"),
              std::string::npos);
  }
}

// Each case starts from an output file that already has bytes, so the check covers a file that was
// emptied as well as one that was written.
TEST_F(SexTest, AMissingOrUnusableFemaleListIsNamedWithItsFolderAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* sex;
    const char* female_list;  // null: no file
    bool male_list;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"female, no female list", "female", nullptr, true,
       {"cannot read the name list FEMALEFIRSTNAMES.TXT"}},
      {"any, no female list", "any", nullptr, true,
       {"cannot read the name list FEMALEFIRSTNAMES.TXT"}},
      {"any, no first-name list at all", "any", nullptr, false,
       {"cannot read the name list FIRSTNAMES.TXT", "cannot read the name list FEMALEFIRSTNAMES.TXT"}},
      {"female, blank names only", "female", "\r\n  \r\n", true,
       {"the name list FEMALEFIRSTNAMES.TXT", "holds no names"}},
      {"any, an empty female list", "any", "", true,
       {"the name list FEMALEFIRSTNAMES.TXT", "holds no names"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is shared by all the cases, so the female list left by the case before has to go
    // first; the male list is put back at the end of the loop.
    RemoveFile(lists_.PathOf("FEMALEFIRSTNAMES.TXT"));
    if (c.female_list != nullptr) lists_.Write("FEMALEFIRSTNAMES.TXT", c.female_list);
    if (!c.male_list) RemoveFile(lists_.PathOf("FIRSTNAMES.TXT"));
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    EXPECT_EQ(Run(WithLists({"--sex", c.sex, "--output", output})), kExitNameListUnusable);
    for (const std::string& message : c.messages) {
      // "FIRSTNAMES.TXT" is also the tail of "FEMALEFIRSTNAMES.TXT". The words in front of it in
      // the messages keep the one from matching the other.
      EXPECT_NE(errors_.find(message), std::string::npos) << errors_;
    }
    EXPECT_NE(errors_.find("FEMALEFIRSTNAMES.TXT in folder '" + lists_.path() + "'"),
              std::string::npos)
        << errors_;
    EXPECT_EQ(errors_.rfind("ostrelle-cli: ", 0), 0u) << errors_;
    EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
    lists_.Write("FIRSTNAMES.TXT", kOneSlotMen);
  }
  // A female run needs no male list.
  RemoveFile(lists_.PathOf("FIRSTNAMES.TXT"));
  lists_.Write("FEMALEFIRSTNAMES.TXT", kOneSlotWomen);
  EXPECT_NE(Output({"--sex", "female"}), "") << errors_;
}

TEST_F(SexTest, AnUnknownSexIsExitTwoNamingTheThree) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  EXPECT_EQ(Run(WithLists({"--sex", "both", "--output", output})), kExitBadArguments);
  // The refusal lists every choice, so a user can correct the argument without opening the help.
  EXPECT_EQ(errors_.rfind("ostrelle-cli: --sex must be male, female or any, not 'both'\n", 0), 0u)
      << errors_;
  EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(Run({"--help"}), kExitSuccess);
  EXPECT_NE(out_.find("[--sex male|female|any]"), std::string::npos) << out_;
  EXPECT_NE(out_.find("  --sex SEX "), std::string::npos) << out_;
}

// Each limit is tried twice: the count equal to it must give that many different names, and one
// more must be refused with the figures that explain the limit.
TEST_F(SexTest, UniqueCountsTheFullNamesOfTheChosenTables) {
  // JEAN is a woman's and a man's name here: for any, 4 first names, not 5.
  lists_.Write("FIRSTNAMES.TXT", "JAMES          0.000\r\nJEAN           0.000\r\n");
  struct Case {
    const char* sex;
    int limit;
    const char* first_names;
  };
  // The men are JAMES and JEAN, the women MARY, LINDA and JEAN. With any, JEAN counts once, so 4
  // first names x 3 surnames give 12 and not 15.
  const Case cases[] = {{"male", 6, "2 first names"}, {"female", 9, "3 first names"},
                        {"any", 12, "4 first names"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sex);
    const std::string all = Output({"--sex", c.sex, "--unique", "--count",
                                    std::to_string(c.limit), "--seed", "2"});
    ASSERT_NE(all, "") << errors_;
    const std::vector<std::string> lines = Lines(all);
    // The set drops repeats, so its size equals the limit only if no name came twice.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(),
              static_cast<size_t>(c.limit));
    EXPECT_EQ(Run(WithLists({"--sex", c.sex, "--unique", "--count",
                             std::to_string(c.limit + 1)})),
              kExitBadArguments);
    EXPECT_EQ(errors_, "ostrelle-cli: --unique: the lists can give " + std::to_string(c.limit) +
                           " different full names (" + c.first_names +
                           " x 3 surnames), fewer than the " + std::to_string(c.limit + 1) +
                           " asked for\n");
  }
}

// Two questions are kept apart in the cases: whether a list appears in the report, and whether its
// state changes the exit code. An empty female list is reported in a male run, yet that run still
// succeeds because it does not need the list.
TEST_F(SexTest, CheckReportsTheFemaleListWhenPresentAndItsAbsenceOnlyWhenNeeded) {
  struct Case {
    const char* what;
    // Left empty, this stands for a run without --sex, which takes male as the default.
    std::vector<std::string> sex;  // the --sex arguments
    const char* female_list;       // null: no file
    bool male_list;
    bool reports_female;
    bool reports_male;
    int exit_code;
  };
  const Case cases[] = {
      {"male, no female list", {}, nullptr, true, false, true, kExitSuccess},
      {"male, a female list", {"--sex", "male"}, kOneSlotWomen, true, true, true, kExitSuccess},
      {"male, an empty female list", {}, "", true, true, true, kExitSuccess},
      {"female, no female list", {"--sex", "female"}, nullptr, true, true, true,
       kExitNameListUnusable},
      {"any, no female list", {"--sex", "any"}, nullptr, true, true, true, kExitNameListUnusable},
      {"any, an empty female list", {"--sex", "any"}, "", true, true, true,
       kExitNameListUnusable},
      {"any, both lists", {"--sex", "any"}, kOneSlotWomen, true, true, true, kExitSuccess},
      {"female, no male list", {"--sex", "female"}, kOneSlotWomen, false, true, false,
       kExitSuccess},
      {"any, no male list", {"--sex", "any"}, kOneSlotWomen, false, true, true,
       kExitNameListUnusable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(lists_.PathOf("FEMALEFIRSTNAMES.TXT"));
    if (c.female_list != nullptr) lists_.Write("FEMALEFIRSTNAMES.TXT", c.female_list);
    if (c.male_list) {
      lists_.Write("FIRSTNAMES.TXT", kOneSlotMen);
    } else {
      RemoveFile(lists_.PathOf("FIRSTNAMES.TXT"));
    }
    std::vector<std::string> arguments = c.sex;
    arguments.push_back("--check");
    EXPECT_EQ(Run(WithLists(arguments)), c.exit_code) << out_;
    EXPECT_EQ(out_.rfind("LASTNAMES.TXT in folder '", 0), 0u) << out_;
    // The line breaks on both sides make this match a whole heading line. The male heading below
    // needs its leading break even more, since its name is the tail of the female one.
    const std::string female_heading = "\nFEMALEFIRSTNAMES.TXT in folder '" + lists_.path() + "'\n";
    EXPECT_EQ(out_.find(female_heading) != std::string::npos, c.reports_female) << out_;
    EXPECT_EQ(out_.find("\nFIRSTNAMES.TXT in folder '") != std::string::npos, c.reports_male)
        << out_;
    // An unusable list is a finding of the check and belongs in the report, so the error text
    // stays empty even when the exit code is a failure.
    EXPECT_EQ(errors_, "");
  }
}

// The male run is included although it does not read the female list: the file is protected as a
// name list, not just as an input of the present run.
TEST_F(SexTest, TheFemaleListIsNeverOverwrittenByTheNames) {
  const std::string female_list = lists_.PathOf("FEMALEFIRSTNAMES.TXT");
  for (const char* sex : {"male", "female", "any"}) {
    SCOPED_TRACE(sex);
    EXPECT_EQ(Run(WithLists({"--sex", sex, "--output", female_list})), kExitOutputFailed);
    EXPECT_NE(errors_.find("will not write names over the name list FEMALEFIRSTNAMES.TXT"),
              std::string::npos)
        << errors_;
    // The exit code alone would not show a file that was opened for writing and emptied before the
    // refusal, so the bytes are compared too.
    EXPECT_EQ(ReadWholeFile(female_list), kOneSlotWomen);
  }
}

}  // namespace
}  // namespace ostrelle
