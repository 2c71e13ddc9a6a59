/*
 * Checks how command line arguments become either a set of options or one error message. Each test
 * passes a list of arguments, without a program name, to ParseCliArguments and looks at the
 * CliParse it returns. An empty error marks an accepted command line, whose options are then
 * compared; for a refused one the whole message is compared, so a change of wording fails here
 * too. The tests share no state, and the tables run each row as a parse of its own.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrelle {
namespace {

// The output path and the seed are optionals that stay empty when not given, so "not given"
// differs from every value a user could type.
TEST(CliOptionsTest, Defaults) {
  const CliParse parse = ParseCliArguments({});
  EXPECT_EQ(parse.error, "");
  EXPECT_EQ(parse.options.name_count, 10);
  EXPECT_FALSE(parse.options.output_path.has_value());
  EXPECT_EQ(parse.options.lists_folder, ".");
  EXPECT_FALSE(parse.options.seed_value.has_value());
  EXPECT_FALSE(parse.options.unique);
  EXPECT_EQ(parse.options.name_case, NameCase::kAsIs);
  EXPECT_EQ(parse.options.format, OutputFormat::kTxt);
  EXPECT_FALSE(parse.options.check_lists);
}

TEST(CliOptionsTest, OptionsThatShapeTheNames) {
  const CliParse parse =
      ParseCliArguments({"--unique", "--case", "title", "--format=json", "--count", "6"});
  ASSERT_EQ(parse.error, "");
  EXPECT_TRUE(parse.options.unique);
  EXPECT_EQ(parse.options.name_case, NameCase::kTitle);
  EXPECT_EQ(parse.options.format, OutputFormat::kJson);
  EXPECT_EQ(parse.options.name_count, 6);
  // --lists is the one option that --check accepts beside it; the refused pairings are in
  // BadArgumentsAreNamed.
  const CliParse check = ParseCliArguments({"--check", "--lists", "census"});
  ASSERT_EQ(check.error, "");
  EXPECT_TRUE(check.options.check_lists);
  EXPECT_EQ(check.options.lists_folder, "census");
}

TEST(CliOptionsTest, CountIsReadAsTheProgramReadsItsPrompt) {
  struct Case {
    std::vector<std::string> arguments;
    int16_t count;
  };
  // Halves round to the even neighbour: 12.5 gives 12 but 13.5 gives 14. Text after the number is
  // ignored, &H starts a hexadecimal number, 40000 is held at the int16_t limit of 32767, and the
  // last of two --count options wins.
  const Case cases[] = {
      {{"--count", "25"}, 25},        {{"--count=25 names"}, 25}, {{"--count", "12.5"}, 12},
      {{"--count", "13.5"}, 14},      {{"--count", "1e3"}, 1000}, {{"--count", "&H10"}, 16},
      {{"--count", "32767"}, 32767},  {{"--count", "40000"}, 32767},
      {{"--count", "1", "--count", "2"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.name_count, c.count);
  }
}

TEST(CliOptionsTest, ValuesOfTheOtherOptions) {
  const CliParse parse = ParseCliArguments(
      {"--output", "out.txt", "--lists=names dir", "--seed", "45296.789"});
  ASSERT_EQ(parse.error, "");
  EXPECT_EQ(parse.options.output_path.value_or(""), "out.txt");
  EXPECT_EQ(parse.options.lists_folder, "names dir");
  // The fallback of -1 makes a missing seed fail the comparison instead of reading an empty
  // optional.
  EXPECT_EQ(parse.options.seed_value.value_or(-1), 45296.789f);
  EXPECT_TRUE(ParseCliArguments({"--help"}).options.show_help);
  EXPECT_TRUE(ParseCliArguments({"--version"}).options.show_version);
}

TEST(CliOptionsTest, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // A count is rounded and clamped before the check for at least 1, so the message gives both the
  // text and its result: 0.4 gives 0, and -1e30 gives -32768. A seed of 1e300, beyond a float's
  // range, is refused rather than clamped. --check conflicts are found whichever option comes
  // first, and the message names the other option without its value.
  const Case cases[] = {
      {{"--count", "abc"}, "--count needs a number, not 'abc'"},
      {{"--count", ""}, "--count needs a number, not ''"},
      {{"--count", "0"}, "--count must be at least 1; '0' gives 0"},
      {{"--count", "-7"}, "--count must be at least 1; '-7' gives -7"},
      {{"--count", "0.4"}, "--count must be at least 1; '0.4' gives 0"},
      {{"--count", "-1e30"}, "--count must be at least 1; '-1e30' gives -32768"},
      {{"--count"}, "--count needs a value"},
      {{"--seed", "noon"}, "--seed needs a number of seconds, not 'noon'"},
      {{"--seed", "1e300"}, "--seed needs a number of seconds, not '1e300'"},
      {{"--output="}, "--output needs a non-empty value"},
      {{"--lists", ""}, "--lists needs a non-empty value"},
      {{"--colour", "red"}, "unknown argument '--colour'"},
      {{"names.txt"}, "unknown argument 'names.txt'"},
      {{"--case", "lower"}, "--case must be as-is, title or upper, not 'lower'"},
      {{"--case"}, "--case needs a value"},
      {{"--format", "xml"}, "--format must be txt, csv or json, not 'xml'"},
      {{"--unique=yes"}, "unknown argument '--unique=yes'"},
      {{"--check", "--count", "5"}, "--check writes no names and takes only --lists, not --count"},
      {{"--unique", "--check"}, "--check writes no names and takes only --lists, not --unique"},
      {{"--check", "--format=csv"}, "--check writes no names and takes only --lists, not --format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(ParseCliArguments(c.arguments).error, c.error);
  }
}

}  // namespace
}  // namespace ostrelle
