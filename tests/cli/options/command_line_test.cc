#include "cli/options/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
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
  EXPECT_FALSE(parse.options.unique);
  EXPECT_EQ(parse.options.name_case, NameCase::kAsIs);
  EXPECT_EQ(parse.options.format, OutputFormat::kTxt);
  EXPECT_EQ(parse.options.sex, SexChoice::kMale);
  EXPECT_FALSE(parse.options.check_lists);
}

// Each named value chooses its own setting; the others keep their defaults.
TEST(CliOptionsTest, NamedValuesChooseTheirSettings) {
  struct Case {
    std::vector<std::string> arguments;
    SexChoice sex = SexChoice::kMale;
    NameCase name_case = NameCase::kAsIs;
    OutputFormat format = OutputFormat::kTxt;
    TextEncoding encoding = TextEncoding::kUtf8;
    LineEnd line_end = kSystemLineEnd;
  };
  constexpr SexChoice kMale = SexChoice::kMale;
  constexpr NameCase kAsIs = NameCase::kAsIs;
  constexpr OutputFormat kTxt = OutputFormat::kTxt;
  constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;
  const Case cases[] = {
      {{}, kMale},  // the defaults
      {{"--sex", "male"}, SexChoice::kMale},
      {{"--sex=female"}, SexChoice::kFemale},
      {{"--sex", "any"}, SexChoice::kAny},
      {{"--sex", "female", "--sex", "male"}, SexChoice::kMale},
      {{"--check", "--sex", "any"}, SexChoice::kAny},
      {{"--case", "title", "--case", "as-is"}, SexChoice::kMale, NameCase::kAsIs},
      {{"--case", "title"}, SexChoice::kMale, NameCase::kTitle},
      {{"--case=upper"}, SexChoice::kMale, NameCase::kUpper},
      {{"--format", "json", "--format", "txt"}, SexChoice::kMale, NameCase::kAsIs,
       OutputFormat::kTxt},
      {{"--format", "csv"}, SexChoice::kMale, NameCase::kAsIs, OutputFormat::kCsv},
      {{"--format=json"}, SexChoice::kMale, NameCase::kAsIs, OutputFormat::kJson},
      {{"--format", "csv", "--sex", "female", "--case", "upper"}, SexChoice::kFemale,
       NameCase::kUpper, OutputFormat::kCsv},
      {{"--format", "jsonl"}, kMale, kAsIs, OutputFormat::kJsonl},
      {{"--encoding", "windows-1252"}, kMale, kAsIs, kTxt, TextEncoding::kWindows1252},
      {{"--encoding=windows-1252", "--encoding", "utf-8"}, kMale, kAsIs, kTxt, kUtf8},
      {{"--line-end", "crlf"}, kMale, kAsIs, kTxt, kUtf8, LineEnd::kCrLf},
      {{"--line-end=lf"}, kMale, kAsIs, kTxt, kUtf8, LineEnd::kLf},
      {{"--line-end", "lf", "--line-end", "crlf", "--encoding", "windows-1252", "--format", "csv"},
       kMale, kAsIs, OutputFormat::kCsv, TextEncoding::kWindows1252, LineEnd::kCrLf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.sex, c.sex);
    EXPECT_EQ(parse.options.name_case, c.name_case);
    EXPECT_EQ(parse.options.format, c.format);
    EXPECT_EQ(parse.options.encoding, c.encoding);
    EXPECT_EQ(parse.options.line_end, c.line_end);
  }
}

// Whether `word` stands in `text` as a word of its own: not inside a longer
// one ("male" in "female"), but between spaces, commas, bars or brackets.
bool HasWord(std::string_view text, std::string_view word) {
  constexpr std::string_view kBetweenWords = " \n,|[]";
  const auto apart = [&](char c) { return kBetweenWords.find(c) != std::string_view::npos; };
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || apart(text[at - 1])) && (end == text.size() || apart(text[end]))) return true;
  }
  return false;
}

// The parser, its refusal and the help are all made from the option table:
// each value an option takes by name is taken, named in the refusal of any
// other value, listed in the usage lines and described in the option's entry.
TEST(CliOptionsTest, EveryNamedValueIsTakenAndShownInTheHelp) {
  const std::string usage = CliUsage();
  std::vector<std::string_view> options_with_named_values;
  for (const OptionHelp& option : CliHelpContent().options) {
    if (option.named_values.empty()) continue;
    options_with_named_values.push_back(option.name);
    SCOPED_TRACE(option.name);
    const std::string name(option.name);
    const std::string refusal = ParseCliArguments({name, "none of them"}).error;
    EXPECT_EQ(refusal.rfind(name + " must be ", 0), 0u) << refusal;
    std::string usage_term = "[" + name + " ";
    for (const std::string_view value : option.named_values) {
      SCOPED_TRACE(value);
      EXPECT_EQ(ParseCliArguments({name, std::string(value)}).error, "");
      EXPECT_EQ(ParseCliArguments({name + "=" + std::string(value)}).error, "");
      EXPECT_TRUE(HasWord(refusal, value)) << refusal;
      EXPECT_TRUE(HasWord(option.text, value)) << option.text;
      usage_term += std::string(value) + (value == option.named_values.back() ? "]" : "|");
    }
    EXPECT_NE(usage.find(usage_term), std::string::npos) << usage_term;
  }
  const std::vector<std::string_view> expected = {"--sex", "--case", "--format", "--encoding",
                                                  "--line-end"};
  EXPECT_EQ(options_with_named_values, expected);
}

TEST(CliOptionsTest, OptionsThatShapeTheNames) {
  const CliParse parse =
      ParseCliArguments({"--unique", "--case", "title", "--format=json", "--count", "6"});
  ASSERT_EQ(parse.error, "");
  EXPECT_TRUE(parse.options.unique);
  EXPECT_EQ(parse.options.name_case, NameCase::kTitle);
  EXPECT_EQ(parse.options.format, OutputFormat::kJson);
  EXPECT_EQ(parse.options.name_count, 6);
  const CliParse check = ParseCliArguments({"--check", "--lists", "census"});
  ASSERT_EQ(check.error, "");
  EXPECT_TRUE(check.options.check_lists);
  EXPECT_EQ(check.options.lists_folder, "census");
}

TEST(CliOptionsTest, CountIsReadAsTheProgramReadsItsPrompt) {
  struct Case {
    std::vector<std::string> arguments;
    int64_t count;
  };
  const Case cases[] = {
      {{"--count", "25"}, 25},        {{"--count=25 names"}, 25}, {{"--count", "12.5"}, 12},
      {{"--count", "13.5"}, 14},      {{"--count", "1e3"}, 1000}, {{"--count", "&H10"}, 16},
      {{"--count", "0.5000001"}, 1},  {{"--count", "1", "--count", "2"}, 2},
      // The Windows program's 16-bit hold is not the CLI's: every count up to 2^53 is exact.
      {{"--count", "32766"}, 32766},  {{"--count", "32767"}, 32767},
      {{"--count", "32768"}, 32768},  {{"--count", "40000"}, 40000},
      {{"--count", "2147483647"}, 2147483647},
      {{"--count", "2147483648"}, 2147483648},
      {{"--count", "2147483649"}, 2147483649},
      {{"--count", "4294967296.5"}, 4294967296},  // the tie goes to the even neighbour
      {{"--count", "1e15"}, 1000000000000000},
      {{"--count", "9007199254740991"}, 9007199254740991},
      {{"--count", "9007199254740992"}, 9007199254740992},
      {{"--count", "9007199254740991.5"}, 9007199254740992},
      {{"--count", "9007199254740992.5"}, 9007199254740992},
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
  const CliParse set = ParseCliArguments({"--check", "--set", "se"});
  ASSERT_EQ(set.error, "");
  EXPECT_EQ(set.options.set_name.value_or(""), "se");
  EXPECT_TRUE(ParseCliArguments({"--help"}).options.show_help);
  EXPECT_TRUE(ParseCliArguments({"--version"}).options.show_version);
}

TEST(CliOptionsTest, PartsAndQuiet) {
  struct Case {
    std::vector<std::string> arguments;
    int64_t part;
    int64_t parts;
  };
  const Case cases[] = {
      {{"--seed", "1"}, 1, 1},
      {{"--part", "1/1", "--seed", "1"}, 1, 1},
      {{"--part=3/4", "--seed", "1"}, 3, 4},
      {{"--seed", "1", "--part", "4/4"}, 4, 4},
      {{"--part", "007/010", "--seed", "1"}, 7, 10},
      // More parts than names is allowed: some parts are empty.
      {{"--count", "2", "--part", "5/9", "--seed", "1"}, 5, 9},
      {{"--part", "9007199254740992/9007199254740992", "--seed", "1"}, 9007199254740992,
       9007199254740992},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.part, c.part);
    EXPECT_EQ(parse.options.parts, c.parts);
    EXPECT_FALSE(parse.options.quiet);
  }
  EXPECT_TRUE(ParseCliArguments({"--quiet"}).options.quiet);
}

TEST(CliOptionsTest, BadArgumentsAreNamed) {
  const std::string kPartFormat =
      "--part must be I/N, part I of N parts, each a whole number from 1 to 9007199254740992, "
      "not ";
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
      {{"--count", ".0"}, "--count must be at least 1; '.0' gives 0"},
      {{"--count", "-1e30"}, "--count must be at least 1; '-1e30' gives -1e+30"},
      {{"--count", "-32769"}, "--count must be at least 1; '-32769' gives -32769"},
      {{"--count", "&HFFFF"}, "--count must be at least 1; '&HFFFF' gives -1"},
      {{"--count", "9007199254740993"},
       "--count '9007199254740993' is more than 9007199254740992 (2^53), the most names one "
       "run writes"},
      {{"--count", "9007199254740992.6"},
       "--count '9007199254740992.6' is more than 9007199254740992 (2^53), the most names one "
       "run writes"},
      {{"--count", "1e30"},
       "--count '1e30' is more than 9007199254740992 (2^53), the most names one run writes"},
      {{"--count", "1e99999"},
       "--count '1e99999' is more than 9007199254740992 (2^53), the most names one run writes"},
      {{"--count"}, "--count needs a value"},
      {{"--seed", "noon"}, "--seed needs a number of seconds, not 'noon'"},
      // One rule for every value beyond a float's range, however far beyond.
      {{"--seed", "1e300"},
       "--seed '1e300' is out of range: a seed lies between -3.4028235e+38 and 3.4028235e+38"},
      {{"--seed", "1e39"},
       "--seed '1e39' is out of range: a seed lies between -3.4028235e+38 and 3.4028235e+38"},
      {{"--seed", "1e4932"},
       "--seed '1e4932' is out of range: a seed lies between -3.4028235e+38 and 3.4028235e+38"},
      {{"--seed", "-1e99999"},
       "--seed '-1e99999' is out of range: a seed lies between -3.4028235e+38 and "
       "3.4028235e+38"},
      {{"--output="}, "--output needs a non-empty value"},
      {{"--lists", ""}, "--lists needs a non-empty value"},
      {{"--colour", "red"}, "unknown argument '--colour'"},
      {{"names.txt"}, "unknown argument 'names.txt'"},
      {{"--set", ""}, "--set needs a non-empty value"},
      {{"--set="}, "--set needs a non-empty value"},
      {{"--set"}, "--set needs a value"},
      {{"--case", "lower"}, "--case must be as-is, title or upper, not 'lower'"},
      {{"--case", "Title"}, "--case must be as-is, title or upper, not 'Title'"},
      {{"--case", "title "}, "--case must be as-is, title or upper, not 'title '"},
      {{"--case="}, "--case must be as-is, title or upper, not ''"},
      {{"--case"}, "--case needs a value"},
      {{"--format", "xml"}, "--format must be txt, csv, json or jsonl, not 'xml'"},
      {{"--format", "JSON"}, "--format must be txt, csv, json or jsonl, not 'JSON'"},
      {{"--format", "js"}, "--format must be txt, csv, json or jsonl, not 'js'"},
      {{"--format", ""}, "--format must be txt, csv, json or jsonl, not ''"},
      {{"--encoding", "latin1"}, "--encoding must be utf-8 or windows-1252, not 'latin1'"},
      {{"--encoding", "UTF-8"}, "--encoding must be utf-8 or windows-1252, not 'UTF-8'"},
      {{"--line-end", "cr"}, "--line-end must be lf or crlf, not 'cr'"},
      {{"--line-end"}, "--line-end needs a value"},
      {{"--check", "--encoding", "utf-8"},
       "--check writes no names and takes only --lists, --set or --sex, not --encoding"},
      {{"--check", "--line-end", "lf"},
       "--check writes no names and takes only --lists, --set or --sex, not --line-end"},
      {{"--format"}, "--format needs a value"},
      {{"--sex", "women"}, "--sex must be male, female or any, not 'women'"},
      {{"--sex", "Female"}, "--sex must be male, female or any, not 'Female'"},
      {{"--sex="}, "--sex must be male, female or any, not ''"},
      {{"--sex"}, "--sex needs a value"},
      {{"--unique=yes"}, "unknown argument '--unique=yes'"},
      {{"--check", "--count", "5"},
       "--check writes no names and takes only --lists, --set or --sex, not --count"},
      {{"--unique", "--check"},
       "--check writes no names and takes only --lists, --set or --sex, not --unique"},
      {{"--check", "--format=csv"},
       "--check writes no names and takes only --lists, --set or --sex, not --format"},
      {{"--check", "--show-seed"},
       "--check writes no names and takes only --lists, --set or --sex, not --show-seed"},
      {{"--show-seed=yes"}, "unknown argument '--show-seed=yes'"},
      {{"--", "names.txt"}, "ostrelle-cli takes no arguments after --, not 'names.txt'"},
      {{"--", "--count", "5"}, "ostrelle-cli takes no arguments after --, not '--count'"},
      {{"--check", "--part", "1/2", "--seed", "1"},
       "--check writes no names and takes only --lists, --set or --sex, not --part"},
      {{"--check", "--quiet"},
       "--check writes no names and takes only --lists, --set or --sex, not --quiet"},
      {{"--check", "--case", "title"},
       "--check writes no names and takes only --lists, --set or --sex, not --case"},
      {{"--check", "--output", "report.txt"},
       "--check writes no names and takes only --lists, --set or --sex, not --output"},
      {{"--check", "--seed", "1"},
       "--check writes no names and takes only --lists, --set or --sex, not --seed"},
      {{"--quiet=yes"}, "unknown argument '--quiet=yes'"},
      {{"--part"}, "--part needs a value"},
      {{"--part", "0/4"}, "--part I/N needs 1 <= I <= N: '0/4' names no part of the run"},
      {{"--part", "5/4"}, "--part I/N needs 1 <= I <= N: '5/4' names no part of the run"},
      {{"--part", "1/0"}, "--part I/N needs 1 <= I <= N: '1/0' names no part of the run"},
      {{"--part", "0/0"}, "--part I/N needs 1 <= I <= N: '0/0' names no part of the run"},
      {{"--part", "2"}, kPartFormat + "'2'"},
      {{"--part", ""}, kPartFormat + "''"},
      {{"--part", "/4"}, kPartFormat + "'/4'"},
      {{"--part", "1/"}, kPartFormat + "'1/'"},
      {{"--part", "a/b"}, kPartFormat + "'a/b'"},
      {{"--part", "1/4x"}, kPartFormat + "'1/4x'"},
      {{"--part", "+1/4"}, kPartFormat + "'+1/4'"},
      {{"--part", "-1/4"}, kPartFormat + "'-1/4'"},
      {{"--part", "1/2/3"}, kPartFormat + "'1/2/3'"},
      {{"--part", "1.5/4"}, kPartFormat + "'1.5/4'"},
      {{"--part", " 1/4"}, kPartFormat + "' 1/4'"},
      {{"--part", "1/9007199254740993"}, kPartFormat + "'1/9007199254740993'"},
      {{"--part", "1/99999999999999999999"}, kPartFormat + "'1/99999999999999999999'"},
      {{"--part", "1/2", "--unique", "--seed", "1"},
       "--part cannot be used with --unique: each part would have to know every other part's "
       "names to leave them out"},
      {{"--unique", "--part", "1/2"},
       "--part cannot be used with --unique: each part would have to know every other part's "
       "names to leave them out"},
      {{"--part", "1/2"},
       "--part needs --seed: the parts make up one run only when they share its seed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(ParseCliArguments(c.arguments).error, c.error);
  }
}

TEST(CliOptionsTest, ConflictsWithCheckAreJudgedOnTheOptionsNotOnTheTexts) {
  struct Case {
    std::vector<std::string> arguments;
    std::string lists_folder;
  };
  const Case cases[] = {
      {{"--check", "--lists", "--count"}, "--count"},
      {{"--lists", "--unique", "--check"}, "--unique"},
      {{"--check", "--lists=--output=x"}, "--output=x"},
      {{"--lists", "--seed", "--check", "--help"}, "--seed"},
      {{"--version", "--check", "--lists", "--case"}, "--case"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lists_folder);
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_TRUE(parse.options.check_lists);
    EXPECT_EQ(parse.options.lists_folder, c.lists_folder);
  }
}

TEST(CliOptionsTest, ADashIsStandardOutputAndTwoDashesEndTheOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> output_path;
  };
  const Case cases[] = {
      {{"--output", "-"}, std::nullopt},
      {{"--output=-"}, std::nullopt},
      {{"--output", "names.txt", "--output", "-"}, std::nullopt},
      {{"--output", "./-"}, "./-"},
      {{"--output", "-", "--output", "-x"}, "-x"},
      {{"--output", "names.txt", "--"}, "names.txt"},
      {{"--"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.output_path, c.output_path);
  }
}

TEST(CliOptionsTest, SeedsUpToTheLargestFloatAreTaken) {
  struct Case {
    const char* text;
    float seed;
  };
  const Case cases[] = {
      {"3.4028235e+38", 3.40282347e38f},
      {"-3.4028235e38", -3.40282347e38f},
      {"170141183460469231731687303715884105728", 1.70141183e38f},  // 2^127 written out
      {"1e-4999", 0.0f},  // too small to tell from 0 is no error
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CliParse parse = ParseCliArguments({"--seed", c.text});
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.seed_value.value_or(-1), c.seed);
  }
}

TEST(CliOptionsTest, ShowSeedIsAFlag) {
  EXPECT_FALSE(ParseCliArguments({}).options.show_seed);
  const CliParse parse = ParseCliArguments({"--show-seed", "--seed", "-0"});
  ASSERT_EQ(parse.error, "");
  EXPECT_TRUE(parse.options.show_seed);
  EXPECT_EQ(parse.options.seed_value.value_or(1), 0.0f);
}

TEST(SeedTextTest, TheShortestTextThatReadsBackExactly) {
  struct Case {
    float seed;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},          {-0.0f, "-0"},           {1.0f, "1"},
      {45296.789f, "45296.79"}, {86400.0f, "86400"}, {-2.5e-30f, "-2.5e-30"},
      {1.17549435e-38f, "1.1754944e-38"}, {1.4e-45f, "1e-45"},
      {1.70141173e38f, "1.7014117e+38"}, {4.2e8f, "420000000"}, {3e9f, "3e+09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SeedText(c.seed), c.text);
    EXPECT_EQ(SeedFromText(SeedText(c.seed)), c.seed);
  }
}

TEST(SeedTextTest, EveryFiniteSeedBelowTheReadersLimitReadsBack) {
  // Every exponent and sign, with varied significands: a seed drawn from
  // the system's randomness must always be one --seed can take back.
  uint32_t significand = 12345;
  for (uint32_t sign = 0; sign <= 1; ++sign) {
    for (uint32_t exponent = 0; exponent < 254; ++exponent) {
      for (int i = 0; i < 64; ++i) {
        significand = (significand * 1103515245u + 12345u) & 0x7FFFFFu;
        const uint32_t bits = (sign << 31) | (exponent << 23) | significand;
        float seed;
        std::memcpy(&seed, &bits, sizeof seed);
        const std::optional<float> read_back = SeedFromText(SeedText(seed));
        ASSERT_TRUE(read_back.has_value()) << SeedText(seed);
        ASSERT_EQ(*read_back, seed) << SeedText(seed) << " bits " << bits;
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
