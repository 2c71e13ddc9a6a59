/*
 * Feeds argument lists to the parser and compares the settings or the error text that come back;
 * no name is drawn and no file is opened. Most tests are tables of cases, where an empty error
 * means that the arguments were taken. The help is checked against the same option table that the
 * parser uses, so the two cannot drift apart unnoticed. The last tests follow a seed from number
 * to text and back, since a seed that is shown must be one that --seed can read again.
 */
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
  EXPECT_FALSE(parse.options.lists_folder_given);
  EXPECT_FALSE(parse.options.seed_value.has_value());
  EXPECT_FALSE(parse.options.unique);
  EXPECT_EQ(parse.options.style.name_case, NameCase::kAsIs);
  EXPECT_EQ(parse.options.style.format, OutputFormat::kTxt);
  EXPECT_EQ(parse.options.sex, SexChoice::kMale);
  EXPECT_FALSE(parse.options.check_lists);
  EXPECT_EQ(parse.options.part, 1);
  EXPECT_EQ(parse.options.parts, 1);
  EXPECT_FALSE(parse.options.quiet);
  EXPECT_FALSE(parse.options.show_seed);
  EXPECT_FALSE(parse.options.show_help);
  EXPECT_FALSE(parse.options.show_version);
}

// Each named value chooses its own setting; the others keep their defaults.
TEST(CliOptionsTest, NamedValuesChooseTheirSettings) {
  struct Case {
    std::vector<std::string> arguments;
    // These initial values are the parser's defaults, so a row lists only what its arguments
    // change and still has every other setting checked.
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
  // The rows cover both ways of giving a value, "--sex any" and "--sex=any", and options given
  // twice. The last one wins, even when it only brings back the default, as "--format json
  // --format txt" does.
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
    // Prints the whole argument list, because several rows end in the same argument and the last
    // one would not tell them apart.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.sex, c.sex);
    EXPECT_EQ(parse.options.style.name_case, c.name_case);
    EXPECT_EQ(parse.options.style.format, c.format);
    EXPECT_EQ(parse.options.style.encoding, c.encoding);
    EXPECT_EQ(parse.options.style.line_end, c.line_end);
  }
}

// Whether `word` stands in `text` as a word of its own: not inside a longer
// one ("male" in "female"), but between spaces, commas, bars or brackets.
bool HasWord(std::string_view text, std::string_view word) {
  constexpr std::string_view kBetweenWords = " \n,|[]";
  const auto apart = [&](char c) { return kBetweenWords.find(c) != std::string_view::npos; };
  // The search goes on one place after a hit that was not a word of its own. In "female, male" the
  // word "male" is first found at 2, inside "female", and then at 8, where it stands after a space
  // and at the end.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    // The tests for the start and the end of the text come first in each half, so text[at - 1] and
    // text[end] are read only when they exist.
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
    // Options that take free text, a number or nothing have no list of values to compare and are
    // passed over.
    if (option.named_values.empty()) continue;
    options_with_named_values.push_back(option.name);
    SCOPED_TRACE(option.name);
    const std::string name(option.name);
    // The value has to be one that no option accepts, so that each option answers with its refusal
    // and the list of its values.
    const std::string refusal = ParseCliArguments({name, "none of them"}).error;
    EXPECT_EQ(refusal.rfind(name + " must be ", 0), 0u) << refusal;
    const std::string short_form = option.short_name.empty() ? "" : std::string(option.short_name) + "|";
    // Builds the term as the usage lines show it, such as "[--sex male|female|any]". An option
    // with a short name has that and a bar in front of the long one.
    std::string usage_term = "[" + short_form + name + " ";
    for (const std::string_view value : option.named_values) {
      SCOPED_TRACE(value);
      EXPECT_EQ(ParseCliArguments({name, std::string(value)}).error, "");
      EXPECT_EQ(ParseCliArguments({name + "=" + std::string(value)}).error, "");
      EXPECT_TRUE(HasWord(refusal, value)) << refusal;
      EXPECT_TRUE(HasWord(option.text, value)) << option.text;
      // The last value closes the bracket. It is recognised by its text, so the values of one
      // option must differ from each other.
      usage_term += std::string(value) + (value == option.named_values.back() ? "]" : "|");
    }
    EXPECT_NE(usage.find(usage_term), std::string::npos) << usage_term;
  }
  // The loop would pass with nothing to check if the table lost its named values. This list guards
  // against that, and an option that gains named values has to be added here, in the order of the
  // table.
  const std::vector<std::string_view> expected = {"--sex", "--case", "--format", "--encoding",
                                                  "--line-end"};
  EXPECT_EQ(options_with_named_values, expected);
}

// The help's columns: a term too long to leave two spaces before the
// descriptions' column has its description on the next line, and the exit
// codes fill whole lines of 80 columns.
TEST(CliUsageTextTest, DescriptionsStartInOneColumnAndLinesFillTheWidth) {
  // The descriptions start after 24 columns. Six columns of indent and 16 of "--" with 14 letters
  // leave the two spaces needed; with 15 letters only one would be left, so that description moves
  // to the next line.
  const std::string fits = "--" + std::string(14, 'a');
  const std::string too_long = "--" + std::string(15, 'b');
  // "Exit codes: 0 " takes 14 columns, and 66 more make exactly 80. The line is full but not too
  // long, and "more" has to go to the next one.
  const std::string word(66, 'w');
  CliHelp help;
  help.usage_forms = {"--x"};
  help.summary = "Writes names.";
  // The last value of each entry says whether the help lists the option. "--hidden" has false and
  // must not appear in the text expected below.
  help.options = {{"--count", "-n", "COUNT", "how many", true},
                  {"--hidden", "", "", "not listed", false},
                  {fits, "", "", "two spaces before", true},
                  {too_long, "", "", "one too few", true}};
  help.exit_codes = {{0, word + " more"}};
  EXPECT_EQ(CliUsageText(help),
            "usage: ostrelle-cli --x\n"
            "\n"
            "Writes names.\n"
            "\n"
            "  -n, --count COUNT     how many\n"
            "      --aaaaaaaaaaaaaa  two spaces before\n"
            "      --bbbbbbbbbbbbbbb\n"
            "                        one too few\n"
            "\n"
            "Exit codes: 0 " + word + "\n"
            "more.\n");
}

// Several options in one call must not disturb each other, whichever way their values are
// attached.
TEST(CliOptionsTest, OptionsThatShapeTheNames) {
  const CliParse parse =
      ParseCliArguments({"--unique", "--case", "title", "--format=json", "--count", "6"});
  ASSERT_EQ(parse.error, "");
  EXPECT_TRUE(parse.options.unique);
  EXPECT_EQ(parse.options.style.name_case, NameCase::kTitle);
  EXPECT_EQ(parse.options.style.format, OutputFormat::kJson);
  EXPECT_EQ(parse.options.name_count, 6);
  // --lists is one of the few options that --check accepts, since a check needs to know where to
  // look.
  const CliParse check = ParseCliArguments({"--check", "--lists", "census"});
  ASSERT_EQ(check.error, "");
  EXPECT_TRUE(check.options.check_lists);
  EXPECT_EQ(check.options.lists_folder, "census");
}

// --count takes whole numbers only, every digit exact, so that no count is
// misread in silence; the Windows program's prompt keeps its own reader.
TEST(CliOptionsTest, CountsAreWholeNumbers) {
  struct Case {
    std::vector<std::string> arguments;
    int64_t count;
  };
  // A '_' may stand between two digits, and an exponent or a decimal point is fine as long as the
  // value comes out whole: 2.5e3 is 2500 and 1000e-3 is 1. The rows with 18 digits or 30 decimal
  // places need exact digits, because an intermediate value that was rounded or cut off would give
  // another count.
  const Case cases[] = {
      {{"--count", "25"}, 25},
      {{"--count=25"}, 25},
      {{"--count", "0025"}, 25},
      {{"--count", "1_000_000"}, 1000000},
      {{"--count", "1_0_0"}, 100},
      {{"--count", "1e6"}, 1000000},
      {{"--count", "1E6"}, 1000000},
      {{"--count", "1e+6"}, 1000000},
      {{"--count", "2.5e3"}, 2500},
      {{"--count", "12.0"}, 12},
      {{"--count", "1000e-3"}, 1},
      {{"--count", "1_500e-2"}, 15},
      {{"--count", "100000000000000000e-2"}, 1000000000000000},  // 18 digits, exactly
      {{"--count", "0.000000000000000000000000000001e30"}, 1},
      {{"--count", "1", "--count", "2"}, 2},
      // The Windows program's 16-bit hold is not the CLI's: every count up to 2^53 is exact.
      {{"--count", "32767"}, 32767},
      {{"--count", "32768"}, 32768},
      {{"--count", "2147483648"}, 2147483648},
      {{"--count", "9007199254740991"}, 9007199254740991},
      {{"--count", "9007199254740992"}, 9007199254740992},
      {{"--count", "9_007_199_254_740_992"}, 9007199254740992},
      {{"--count", "9.007199254740992e15"}, 9007199254740992},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    // The count is compared as a 64-bit integer. 2147483648 is already one more than a signed
    // 32-bit integer can hold.
    EXPECT_EQ(parse.options.name_count, c.count);
  }
}

TEST(CliOptionsTest, CountsThatAreNotWholeNumbersAreRefused) {
  // The tests share two fixed pieces of text, so each row shows only the value that the message
  // must quote. The value is quoted as typed and not as it was understood.
  const std::string kNotWhole = "--count takes a whole number, such as 25, 1_000_000 or 1e6, not ";
  const std::string kTooMany = " is more than 9007199254740992 (2^53), the most names one run writes";
  struct Case {
    std::string text;
    std::string error;
  };
  // The order of the checks decides the message. A value that is not whole is refused for that
  // first, so -1.5 is not told that it is below 1, and 9007199254740992.5 is not told that it is
  // too large. A whole value is then held against 1 and against 2^53. Huge exponents fall under
  // the same rules: 1e99999999 is too many, 1e-99999999 is not whole.
  const Case cases[] = {
      {"1,000", kNotWhole + "'1,000'"},
      {"10k", kNotWhole + "'10k'"},
      {"25 names", kNotWhole + "'25 names'"},
      {"12.5", kNotWhole + "'12.5'"},
      {"&H10", kNotWhole + "'&H10'"},
      {"1 000", kNotWhole + "'1 000'"},
      {"", kNotWhole + "''"},
      {"abc", kNotWhole + "'abc'"},
      {" 25", kNotWhole + "' 25'"},
      {"25 ", kNotWhole + "'25 '"},
      {"+25", kNotWhole + "'+25'"},
      {"0x10", kNotWhole + "'0x10'"},
      {"1_", kNotWhole + "'1_'"},
      {"_1", kNotWhole + "'_1'"},
      {"1__000", kNotWhole + "'1__000'"},
      {"1e", kNotWhole + "'1e'"},
      {"1e_6", kNotWhole + "'1e_6'"},
      {"1e1_0", kNotWhole + "'1e1_0'"},
      {"1.5_0e3", kNotWhole + "'1.5_0e3'"},
      {"1_.0", kNotWhole + "'1_.0'"},  // a '_' stands between two digits only
      {"1_e3", kNotWhole + "'1_e3'"},
      {"1e6.5", kNotWhole + "'1e6.5'"},
      {"1d6", kNotWhole + "'1d6'"},
      {".5e1", kNotWhole + "'.5e1'"},
      {"5.", kNotWhole + "'5.'"},
      {"1.5e0", kNotWhole + "'1.5e0'"},
      {"1e-3", kNotWhole + "'1e-3'"},
      {"1e-99999999", kNotWhole + "'1e-99999999'"},
      {"-1.5", kNotWhole + "'-1.5'"},
      {"9007199254740992.5", kNotWhole + "'9007199254740992.5'"},
      {"0", "--count must be at least 1, not '0'"},
      {"000", "--count must be at least 1, not '000'"},
      {"0e9", "--count must be at least 1, not '0e9'"},
      {"0.0", "--count must be at least 1, not '0.0'"},
      {"-0", "--count must be at least 1, not '-0'"},
      {"-7", "--count must be at least 1, not '-7'"},
      {"-1e3", "--count must be at least 1, not '-1e3'"},
      {"9007199254740993", "--count '9007199254740993'" + kTooMany},
      {"9_007_199_254_740_993", "--count '9_007_199_254_740_993'" + kTooMany},
      {"12345678901234567", "--count '12345678901234567'" + kTooMany},
      {"99999999999999999999", "--count '99999999999999999999'" + kTooMany},
      {"1e16", "--count '1e16'" + kTooMany},
      {"1e30", "--count '1e30'" + kTooMany},
      {"1e99999999", "--count '1e99999999'" + kTooMany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseCliArguments({"--count", c.text}).error, c.error);
    // An empty text attached to -n leaves just "-n", which means a missing value and has an error
    // of its own.
    if (!c.text.empty()) {
      // The short form must lead to the same message, which names --count even when -n was typed.
      // A value such as -7 is attached as "-n-7" and must still be read as a value.
      EXPECT_EQ(ParseCliArguments({"-n" + c.text}).error, c.error);
    }
  }
}

// A value may hold spaces, as "names dir" does, since each argument arrives whole and is not split
// again.
TEST(CliOptionsTest, ValuesOfTheOtherOptions) {
  const CliParse parse = ParseCliArguments(
      {"--output", "out.txt", "--lists=names dir", "--seed", "45296.789"});
  ASSERT_EQ(parse.error, "");
  EXPECT_EQ(parse.options.output_path.value_or(""), "out.txt");
  EXPECT_EQ(parse.options.lists_folder, "names dir");
  EXPECT_TRUE(parse.options.lists_folder_given);
  // A seed that was not taken would show up here as -1. The expected value is the float nearest to
  // the text, not the decimal number itself.
  EXPECT_EQ(parse.options.seed_value.value_or(-1), 45296.789f);
  // --set is another option that --check accepts, so this pair must parse without an error.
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
  // Both numbers are read as decimal digits, so "007/010" is part 7 of 10 and the leading zeros do
  // not make it octal. Part and parts may be equal, up to 2^53 for both. Every row with --part has
  // a seed, because the parser insists on one.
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
  // Each row has to give this one message, word for word. A part of the wrong form gets the text
  // on the format, while one of the right form that names no part, such as 0/4 or 5/4, gets the
  // text on the range. When --check meets options it does not take, the row with both --part and
  // --seed shows that one of them is named. The row with --unique and no seed shows that this
  // conflict is told before the missing seed.
  const Case cases[] = {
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
      {{"--colour", "red"}, "unknown option '--colour'"},
      {{"--colour=red"}, "unknown option '--colour'"},
      {{"--coutn", "5"}, "unknown option '--coutn'; did you mean '--count'?"},
      {{"--Count=5"}, "unknown option '--Count'; did you mean '--count'?"},
      {{"--out", "x"}, "unknown option '--out'; did you mean '--output'?"},
      {{"--sed", "1"}, "unknown option '--sed'; did you mean '--sex', '--set' or '--seed'?"},
      {{"--shoseed"}, "unknown option '--shoseed'; did you mean '--show-seed'?"},
      {{"---count", "5"}, "unknown option '---count'; did you mean '--count'?"},
      {{"---"}, "unknown option '---'"},
      {{"names.txt"}, "unexpected argument 'names.txt'"},
      {{"-"}, "unexpected argument '-'"},
      {{"25"}, "unexpected argument '25'"},
      {{"--set", ""}, "--set needs a non-empty value"},
      {{"--set="}, "--set needs a non-empty value"},
      {{"--set"}, "--set needs a value"},
      {{"--case", "lower"}, "--case must be as-is, title or upper, not 'lower'"},
      {{"--case", "Title"}, "--case must be as-is, title or upper, not 'Title'; did you mean 'title'?"},
      {{"--case", "title "},
       "--case must be as-is, title or upper, not 'title '; did you mean 'title'?"},
      {{"--case="}, "--case must be as-is, title or upper, not ''"},
      {{"--case"}, "--case needs a value"},
      {{"--format", "xml"}, "--format must be txt, csv, json or jsonl, not 'xml'"},
      {{"--format", "JSON"},
       "--format must be txt, csv, json or jsonl, not 'JSON'; did you mean 'json'?"},
      {{"--format", "jsno"},
       "--format must be txt, csv, json or jsonl, not 'jsno'; did you mean 'json'?"},
      {{"--format", "jsnl"},
       "--format must be txt, csv, json or jsonl, not 'jsnl'; did you mean 'jsonl'?"},
      {{"--format", "js"}, "--format must be txt, csv, json or jsonl, not 'js'"},
      {{"--format", ""}, "--format must be txt, csv, json or jsonl, not ''"},
      {{"--encoding", "latin1"}, "--encoding must be utf-8 or windows-1252, not 'latin1'"},
      {{"--encoding", "UTF-8"},
       "--encoding must be utf-8 or windows-1252, not 'UTF-8'; did you mean 'utf-8'?"},
      {{"--line-end", "cr"}, "--line-end must be lf or crlf, not 'cr'"},
      {{"--line-end"}, "--line-end needs a value"},
      {{"--check", "--encoding", "utf-8"},
       "--check writes no names and takes only --lists, --set or --sex, not --encoding"},
      {{"--check", "--line-end", "lf"},
       "--check writes no names and takes only --lists, --set or --sex, not --line-end"},
      {{"--format"}, "--format needs a value"},
      {{"--sex", "women"}, "--sex must be male, female or any, not 'women'"},
      {{"--sex", "Female"}, "--sex must be male, female or any, not 'Female'; did you mean 'female'?"},
      {{"--sex", "mael"}, "--sex must be male, female or any, not 'mael'; did you mean 'male'?"},
      {{"--sex="}, "--sex must be male, female or any, not ''"},
      {{"--sex"}, "--sex needs a value"},
      {{"--unique=yes"}, "--unique takes no value, not 'yes'"},
      {{"--unique="}, "--unique takes no value, not ''"},
      {{"--check", "--count", "5"},
       "--check writes no names and takes only --lists, --set or --sex, not --count"},
      {{"--unique", "--check"},
       "--check writes no names and takes only --lists, --set or --sex, not --unique"},
      {{"--check", "--format=csv"},
       "--check writes no names and takes only --lists, --set or --sex, not --format"},
      {{"--check", "--show-seed"},
       "--check writes no names and takes only --lists, --set or --sex, not --show-seed"},
      {{"--show-seed=yes"}, "--show-seed takes no value, not 'yes'"},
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
      {{"--quiet=yes"}, "--quiet takes no value, not 'yes'"},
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
      {{"--part", "1/00000000000000002"}, kPartFormat + "'1/00000000000000002'"},  // 17 digits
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
    // Only the error is compared. What the options hold after a refusal is not laid down here, so
    // no caller should build on it.
    EXPECT_EQ(ParseCliArguments(c.arguments).error, c.error);
  }
}

// Short options, as getopt reads them: a value attached or as the next
// argument, flags bundled, and the last of a bundle taking a value.
TEST(CliOptionsTest, ShortOptions) {
  struct Case {
    std::vector<std::string> arguments;
    // As in the table of long options, these are the defaults, so a row stops at the last setting
    // it changes.
    int64_t count = 10;
    bool unique = false;
    bool quiet = false;
    std::optional<std::string> output_path = std::nullopt;
    OutputFormat format = OutputFormat::kTxt;
  };
  // In "-uqn5" the letters u and q are flags, and n takes the rest of the argument, 5, as its
  // value. If nothing is left, as in "-uqn", the next argument is the value. An option that takes
  // a value therefore ends its bundle: in "-onames.txt" the letters after the o are a path and not
  // more options.
  const Case cases[] = {
      {{"-n5"}, 5},
      {{"-n", "5"}, 5},
      {{"-n", "1_000"}, 1000},
      {{"-u"}, 10, true},
      {{"-q"}, 10, false, true},
      {{"-uq"}, 10, true, true},
      {{"-qu"}, 10, true, true},
      {{"-u", "-q"}, 10, true, true},
      {{"-uqn5"}, 5, true, true},
      {{"-uqn", "5"}, 5, true, true},
      {{"-qn5", "-u"}, 5, true, true},
      {{"-o", "names.txt"}, 10, false, false, "names.txt"},
      {{"-onames.txt"}, 10, false, false, "names.txt"},
      {{"-o", "-"}, 10, false, false, std::nullopt},
      {{"-o-"}, 10, false, false, std::nullopt},
      {{"-o", "-n5"}, 10, false, false, "-n5"},  // a value, whatever it looks like
      {{"-quo", "x"}, 10, true, true, "x"},
      {{"-f", "csv"}, 10, false, false, std::nullopt, OutputFormat::kCsv},
      {{"-fjson"}, 10, false, false, std::nullopt, OutputFormat::kJson},
      {{"-f", "jsonl"}, 10, false, false, std::nullopt, OutputFormat::kJsonl},
      {{"-fjsonl"}, 10, false, false, std::nullopt, OutputFormat::kJsonl},
      {{"-qfcsv", "-n", "7"}, 7, false, true, std::nullopt, OutputFormat::kCsv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CliParse parse = ParseCliArguments(c.arguments);
    EXPECT_EQ(parse.error, "");
    EXPECT_EQ(parse.options.name_count, c.count);
    EXPECT_EQ(parse.options.unique, c.unique);
    EXPECT_EQ(parse.options.quiet, c.quiet);
    // Two optionals are compared, so an empty one matches only an empty one. "-o -" must leave the
    // path unset and not set it to "-".
    EXPECT_EQ(parse.options.output_path, c.output_path);
    EXPECT_EQ(parse.options.style.format, c.format);
  }
  // The letters count with their case: -V shows the version and does not turn on the help, and a
  // small -v is refused as unknown in the next test.
  EXPECT_TRUE(ParseCliArguments({"-h"}).options.show_help);
  EXPECT_TRUE(ParseCliArguments({"-V"}).options.show_version);
  EXPECT_FALSE(ParseCliArguments({"-V"}).options.show_help);
}

TEST(CliOptionsTest, BadShortOptionsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // An unknown letter inside a bundle is named alone, so "-ux" complains of '-x'. If the whole
  // argument is close to a long option, as "-count" is, it is quoted whole with a suggestion;
  // "-colour" is close to none, so its first letter is named. An '=' after a short option is not a
  // separator, so "-n=5" hands '=5' to the count.
  const Case cases[] = {
      {{"-x"}, "unknown option '-x'"},
      {{"-ux"}, "unknown option '-x'"},
      {{"-v"}, "unknown option '-v'"},
      {{"-H"}, "unknown option '-H'"},
      {{"-xu"}, "unknown option '-x'"},
      {{"-count", "5"}, "unknown option '-count'; did you mean '--count'?"},
      {{"-cont", "5"}, "unknown option '-cont'; did you mean '--count'?"},
      {{"-colour"}, "unknown option '-c'"},
      {{"-n"}, "--count needs a value"},
      {{"-uqn"}, "--count needs a value"},
      {{"-o"}, "--output needs a value"},
      {{"-f"}, "--format needs a value"},
      {{"-n=5"}, "--count takes a whole number, such as 25, 1_000_000 or 1e6, not '=5'"},
      {{"-nx"}, "--count takes a whole number, such as 25, 1_000_000 or 1e6, not 'x'"},
      {{"-fjsn"}, "--format must be txt, csv, json or jsonl, not 'jsn'; did you mean 'json'?"},
      {{"-n", "-5"}, "--count must be at least 1, not '-5'"},
      {{"-o", ""}, "--output needs a non-empty value"},
      {{"--", "-n5"}, "ostrelle-cli takes no arguments after --, not '-n5'"},
      {{"--check", "-n5"},
       "--check writes no names and takes only --lists, --set or --sex, not --count"},
      {{"--check", "-q"},
       "--check writes no names and takes only --lists, --set or --sex, not --quiet"},
  };
  for (const Case& c : cases) {
    // The whole list is printed, since "-n" and "-uqn" give the same error and could not be told
    // apart by it.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    EXPECT_EQ(ParseCliArguments(c.arguments).error, c.error);
  }
}

// A folder may have a name that looks like an option. Searching the arguments for "--count" would
// find a conflict in the first row, where it is only the value of --lists, so the check has to
// work on options that were already parsed.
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
    // Shows that the text did become the folder's name. An empty error alone would not tell
    // whether it had been dropped.
    EXPECT_EQ(parse.options.lists_folder, c.lists_folder);
  }
}

TEST(CliOptionsTest, ADashIsStandardOutputAndTwoDashesEndTheOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::string> output_path;
  };
  // An unset path means standard output, so a later "-" has to clear a path that was given before.
  // Only the exact text "-" does this: "./-" is the way to name a file called "-", and "-x" is a
  // plain path. A "--" at the end with nothing after it is allowed.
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
  // "3.4028235e+38" is slightly more than the largest float but rounds to it, so the range has to
  // be judged after rounding. At the other end a value too small for a float becomes 0 and is not
  // refused.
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
    // No row expects -1, so a seed that was not taken cannot pass for one that was.
    EXPECT_EQ(parse.options.seed_value.value_or(-1), c.seed);
  }
}

TEST(CliOptionsTest, ShowSeedIsAFlag) {
  EXPECT_FALSE(ParseCliArguments({}).options.show_seed);
  // "-0" starts with a dash but follows an option that needs a value, so it is read as the seed.
  const CliParse parse = ParseCliArguments({"--show-seed", "--seed", "-0"});
  ASSERT_EQ(parse.error, "");
  EXPECT_TRUE(parse.options.show_seed);
  // -0.0f and 0.0f compare equal, so this accepts either sign. The fallback of 1 makes a missing
  // seed fail.
  EXPECT_EQ(parse.options.seed_value.value_or(1), 0.0f);
}

TEST(SeedTextTest, TheShortestTextThatReadsBackExactly) {
  struct Case {
    float seed;
    const char* text;
  };
  // The text need not give the float's exact value, only pick it out among its neighbours. The
  // float nearest to 45296.789 is 45296.7890625, and the next ones are 1/256 away, so "45296.79"
  // is enough. Whole numbers below 2^53 are the exception and are written in full: 1e15f is really
  // 999999986991104. From 2^53 on the short form with an exponent is used.
  const Case cases[] = {
      {0.0f, "0"},          {-0.0f, "-0"},           {1.0f, "1"},
      {45296.789f, "45296.79"}, {86400.0f, "86400"}, {-2.5e-30f, "-2.5e-30"},
      {1.17549435e-38f, "1.1754944e-38"}, {1.4e-45f, "1e-45"},
      {1.70141173e38f, "1.7014117e+38"}, {4.2e8f, "420000000"},
      // Whole numbers are written whole, exactly, up to the longest a person types.
      {3e9f, "3000000000"}, {-5.0f, "-5"}, {16777216.0f, "16777216"},
      {4294967040.0f, "4294967040"}, {1e15f, "999999986991104"},
      {9007198717870080.0f, "9007198717870080"},  // the last float below 2^53
      {9007199254740992.0f, "9.007199e+15"},     // 2^53
      {-9007199254740992.0f, "-9.007199e+15"},
      {7.086844e34f, "7.086844e+34"}, {86400.5f, "86400.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SeedText(c.seed), c.text);
    // Read back, 0 and -0 would count as equal; the comparison of the texts above is what keeps
    // the sign.
    EXPECT_EQ(SeedFromText(SeedText(c.seed)), c.seed);
  }
}

// The texts earlier releases wrote for seeds still replay the same seed.
TEST(SeedTextTest, TextsWrittenBeforeReadAsTheSameSeed) {
  struct Case {
    const char* text;
    float seed;
  };
  // Some of these are no longer the text that SeedText gives. "3e+09" is now written as
  // "3000000000", and "1e+15" as its full digits. The reader must take both forms, or a seed noted
  // down earlier would no longer give the same names.
  const Case cases[] = {
      {"3e+09", 3e9f},           {"7.086844e+34", 7.086844e34f}, {"45296.79", 45296.789f},
      {"86400", 86400.0f},       {"8.64e+04", 86400.0f},         {"1e+15", 1e15f},
      {"-2.5e-30", -2.5e-30f},   {"1.7014117e+38", 1.70141173e38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SeedFromText(c.text), c.seed);
    // The old text and the present one must lead to the same float, so the seed is also sent
    // through today's writer.
    EXPECT_EQ(SeedFromText(SeedText(c.seed)), c.seed);
  }
}

// 2 signs, 254 exponents and 64 significands make 32512 seeds. They are worked out by a fixed
// rule, so a failure comes back in the next run with the same bits.
TEST(SeedTextTest, EveryFiniteSeedBelowTheReadersLimitReadsBack) {
  // Every exponent and sign, with varied significands: a seed drawn from
  // the system's randomness must always be one --seed can take back.
  uint32_t significand = 12345;
  for (uint32_t sign = 0; sign <= 1; ++sign) {
    // Exponent 0 covers the numbers too small for the normal form. Stopping before 254 leaves out
    // the floats from 2^127 upwards, and with them 255, which stands for infinity and NaN.
    for (uint32_t exponent = 0; exponent < 254; ++exponent) {
      for (int i = 0; i < 64; ++i) {
        // Unsigned arithmetic wraps round by definition, so the overflow here is harmless. The
        // mask keeps the 23 bits that a float has for its significand.
        significand = (significand * 1103515245u + 12345u) & 0x7FFFFFu;
        // Puts a float together from its IEEE 754 fields: the sign in bit 31, the exponent from
        // bit 23 and the significand below it.
        const uint32_t bits = (sign << 31) | (exponent << 23) | significand;
        float seed;
        // memcpy carries the bits over unchanged. A cast would convert the number, and reading it
        // through a float pointer would break the aliasing rules.
        std::memcpy(&seed, &bits, sizeof seed);
        const std::optional<float> read_back = SeedFromText(SeedText(seed));
        // The value is tested for first because the next line dereferences the optional. ASSERT
        // also stops at the first bad seed and does not report thousands.
        ASSERT_TRUE(read_back.has_value()) << SeedText(seed);
        ASSERT_EQ(*read_back, seed) << SeedText(seed) << " bits " << bits;
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
