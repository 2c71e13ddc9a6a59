#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrelle {
namespace {

TEST(CliOptionsTest, Defaults) {
  const CliParse parse = ParseCliArguments({});
  EXPECT_EQ(parse.error, "");
  EXPECT_EQ(parse.options.name_count, 10);
  EXPECT_FALSE(parse.options.output_path.has_value());
  EXPECT_EQ(parse.options.lists_folder, ".");
  EXPECT_FALSE(parse.options.seed_value.has_value());
}

TEST(CliOptionsTest, CountIsReadAsTheProgramReadsItsPrompt) {
  struct Case {
    std::vector<std::string> arguments;
    int16_t count;
  };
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
  EXPECT_EQ(parse.options.seed_value.value_or(-1), 45296.789f);
  EXPECT_TRUE(ParseCliArguments({"--help"}).options.show_help);
  EXPECT_TRUE(ParseCliArguments({"--version"}).options.show_version);
}

TEST(CliOptionsTest, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(ParseCliArguments(c.arguments).error, c.error);
  }
}

}  // namespace
}  // namespace ostrelle
