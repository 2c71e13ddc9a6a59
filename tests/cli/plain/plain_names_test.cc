#include "cli/plain/plain_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/shaping/name_spelling.h"
#include "core/full_name_draws.h"
#include "tests/first_difference.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// Lists whose names need every kind of care a format takes: csv quotes,
// json escapes and UTF-8, title case, and lengths from 2 to 14 bytes.
class PlainNamesTest : public ::testing::Test {
 protected:
  PlainNamesTest()
      : last_names_(TableOf({{"SMITH", 5}, {"O'BRIEN", 3}, {"M\xDCLLER", 2},
                             {"DE \"LA\" CRUZ", 1}, {"MCDONALD-WEST", 4}, {"NG", 2}})),
        male_(TableOf({{"JAMES", 4}, {"JOS\xC9", 2}, {"ANN, JR", 1}, {"BARTHOLOMEW", 3}})),
        female_(TableOf({{"MARY", 3}, {"ZO\xCB", 2}, {"O\\NEIL", 1}, {"JO", 2}})),
        utf8_last_names_(TableOf({{"SMITH", 5}, {"O'BRIEN", 3}, {"M\xC3\x9CLLER", 2}})),
        utf8_male_(TableOf({{"JAMES", 4}, {"JOS\xC3\x89", 2}, {"ANN, JR", 1}})),
        utf8_female_(TableOf({{"MARY", 3}, {"ZO\xC3\x8B", 2}, {"JO", 2}})) {}

  struct Options {
    float seed;
    bool either_sex;
    OutputFormat format;
    NameCase name_case;
    TextEncoding encoding = TextEncoding::kWindows1252;
    LineEnd line_end = LineEnd::kCrLf;
    bool utf8_lists = false;  // the lists whose names are UTF-8 already
  };

  const NameTable& last_names(const Options& options) const {
    return options.utf8_lists ? utf8_last_names_ : last_names_;
  }
  const NameTable& male(const Options& options) const {
    return options.utf8_lists ? utf8_male_ : male_;
  }
  const NameTable& female(const Options& options) const {
    return options.utf8_lists ? utf8_female_ : female_;
  }

  // The bytes of part `part` of `parts` of a run of `count`, drawn on
  // `threads` threads.
  std::string Run(const Options& options, int64_t count, int64_t part = 1, int64_t parts = 1,
                  int threads = 3) {
    PlainRun run;
    run.draws = RandomSequence(options.seed);
    run.count = count;
    run.part = part;
    run.parts = parts;
    run.style = {options.name_case, options.format, options.encoding, options.line_end};
    run.threads = threads;
    MemoryOutputFile file;
    const FirstNameTables first_names = options.either_sex
                                            ? FirstNameTables{&female(options), &male(options)}
                                            : FirstNameTables{nullptr, &male(options)};
    const WriteReport report =
        WritePlainNamesTo(file, run, first_names, last_names(options), nullptr);
    EXPECT_TRUE(report.complete) << report.failure;
    return file.bytes();
  }

  // Every combination of the options that change how lines are drawn or
  // written, for the table tests below; each seed with its own encoding and
  // line end, so that each of those meets every format, case and sex.
  static std::vector<Options> EveryOptions() {
    struct Writing {
      float seed;
      TextEncoding encoding;
      LineEnd line_end;
    };
    const Writing writings[] = {{1.0f, TextEncoding::kWindows1252, LineEnd::kCrLf},
                                {45296.789f, TextEncoding::kUtf8, LineEnd::kLf},
                                {-7.5f, TextEncoding::kWindows1252, LineEnd::kLf},
                                {2.0f, TextEncoding::kUtf8, LineEnd::kCrLf}};
    std::vector<Options> every;
    for (const Writing& writing : writings) {
      for (const bool either_sex : {false, true}) {
        for (const OutputFormat format : {OutputFormat::kTxt, OutputFormat::kCsv,
                                          OutputFormat::kJson, OutputFormat::kJsonl}) {
          for (const NameCase name_case : {NameCase::kAsIs, NameCase::kTitle}) {
            every.push_back(
                {writing.seed, either_sex, format, name_case, writing.encoding, writing.line_end});
          }
        }
      }
    }
    return every;
  }

  static std::string Describe(const Options& options) {
    return "seed " + std::to_string(options.seed) + (options.either_sex ? ", any" : ", male") +
           ", format " + std::to_string(static_cast<int>(options.format)) + ", case " +
           std::to_string(static_cast<int>(options.name_case)) +
           (options.encoding == TextEncoding::kUtf8 ? ", utf-8" : ", windows-1252") +
           (options.line_end == LineEnd::kLf ? ", lf" : ", crlf");
  }

  NameTable last_names_;
  NameTable male_;
  NameTable female_;
  NameTable utf8_last_names_;
  NameTable utf8_male_;
  NameTable utf8_female_;
};

// JSON's closing bracket, which only the end of a run has.
constexpr char kJsonEnd[] = "\r\n]\r\n";
std::string JsonEnd(LineEnd line_end) {
  const std::string end(LineEndText(line_end));
  return end + "]" + end;
}

TEST_F(PlainNamesTest, ARunIsTheStartOfEveryLongerRun) {
  // Around both block sizes (2,048 json lines, 8,192 others) and the lookahead.
  const int64_t kCounts[] = {1, 2, 5, 16, 17, 2047, 2048, 2049, 8191, 8192, 8193};
  const int64_t kLongCount = 20000;
  for (const Options& options : EveryOptions()) {
    SCOPED_TRACE(Describe(options));
    const std::string whole = Run(options, kLongCount);
    for (const int64_t count : kCounts) {
      SCOPED_TRACE(count);
      std::string shorter = Run(options, count);
      if (options.format == OutputFormat::kJson) {
        const std::string json_end = JsonEnd(options.line_end);
        ASSERT_EQ(shorter.substr(shorter.size() - json_end.size()), json_end);
        shorter.resize(shorter.size() - json_end.size());
      }
      ASSERT_PRED_FORMAT2(SameLines, whole.substr(0, shorter.size()), shorter);
    }
  }
}

TEST_F(PlainNamesTest, TheBytesAreTheSameOnOneThreadAndOnMany) {
  const int64_t kCounts[] = {1, 2048, 2049, 8192, 8193, 16385, 40000};
  for (const Options& options : EveryOptions()) {
    SCOPED_TRACE(Describe(options));
    for (const int64_t count : kCounts) {
      SCOPED_TRACE(count);
      const std::string one_thread = Run(options, count, 1, 1, /*threads=*/1);
      for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        ASSERT_PRED_FORMAT2(SameLines, Run(options, count, 1, 1, threads), one_thread);
      }
    }
  }
}

TEST_F(PlainNamesTest, PartsJoinedInOrderAreTheWholeRun) {
  struct Case {
    int64_t count;
    int64_t parts;
  };
  const Case cases[] = {
      {1, 1},  {1, 2},     {1, 3},  // parts before the last are empty
      {2, 5},  {7, 3},     {10, 4}, {10, 10}, {10, 13}, {8193, 2}, {8193, 3},
      {20000, 7},  // counts not divisible by the parts, parts across block ends
  };
  for (const Options& options : EveryOptions()) {
    SCOPED_TRACE(Describe(options));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.parts) + " parts");
      std::string joined;
      for (int64_t part = 1; part <= c.parts; ++part) {
        joined += Run(options, c.count, part, c.parts, /*threads=*/static_cast<int>(part % 3 + 1));
      }
      ASSERT_PRED_FORMAT2(SameLines, joined, Run(options, c.count));
    }
  }
}

TEST_F(PlainNamesTest, OnlyTheFirstPartHasTheHeaderAndOnlyTheLastTheClosingBracket) {
  const Options csv = {1.0f, false, OutputFormat::kCsv, NameCase::kAsIs};
  const Options json = {1.0f, false, OutputFormat::kJson, NameCase::kAsIs};
  EXPECT_EQ(Run(csv, 3, 1, 2).rfind("first,last\r\n", 0), 0u);
  EXPECT_EQ(Run(csv, 3, 2, 2).find("first,last"), std::string::npos);
  EXPECT_EQ(Run(csv, 1, 1, 3), "first,last\r\n");  // an empty first part
  EXPECT_EQ(Run(csv, 1, 2, 3), "");
  EXPECT_EQ(Run(json, 1, 1, 3), "[");
  EXPECT_EQ(Run(json, 1, 2, 3), "");
  const std::string last = Run(json, 1, 3, 3);
  EXPECT_EQ(last.rfind("\r\n  {\"first\": ", 0), 0u) << last;  // no comma: the run's first record
  EXPECT_EQ(last.substr(last.size() - 5), kJsonEnd);
  const std::string second_of_two = Run(json, 4, 2, 2);
  EXPECT_EQ(second_of_two.rfind(",\r\n  {\"first\": ", 0), 0u) << second_of_two;
  EXPECT_EQ(Run(json, 4, 1, 2).find(']'), std::string::npos);
}

TEST_F(PlainNamesTest, EveryFormatAndCaseWritesTheNamesOfTheSequenceOneLineAfterAnother) {
  // The reference: each line drawn in turn from one sequence, as a run drew
  // before its lines had places of their own, through the general writer.
  // Counts on each side of the lengths from which a run looks whether its
  // lists are UTF-8 already and spells their names ahead; each more than a
  // block.
  for (const int64_t count : {3000, 9000, 70000}) {
    for (Options options : EveryOptions()) {
      // Lists that are UTF-8 already, whose bytes UTF-8 output may copy,
      // for one seed's every format, case and sex.
      options.utf8_lists = options.seed == 2.0f;
      SCOPED_TRACE(Describe(options) + (options.utf8_lists ? ", UTF-8 lists" : "") + ", " +
                   std::to_string(count) + " lines");
      if (count > 9000 && options.seed < 0) continue;  // the longest runs need fewer cases
      const NameSpelling spelling =
          SpellingFor(options.name_case, options.format, options.encoding);
      RandomSequence source(options.seed);
      GrowingBuffer expected;
      NameRecordWriter records(expected, options.format, options.line_end, options.either_sex);
      records.Begin();
      for (int64_t line = 0; line < count; ++line) {
        const Sex sex = options.either_sex ? DrawSex(source) : Sex::kMale;
        const NameTable& first_names = sex == Sex::kFemale ? female(options) : male(options);
        const int32_t surname_slot = source.DrawSlot(DrawnSlotCount(last_names(options)));
        const int32_t first_name_slot = source.DrawSlot(DrawnSlotCount(first_names));
        const std::string first = SpelledName(first_names.SlotText(first_name_slot), spelling);
        const std::string last =
            SpelledName(last_names(options).SlotText(surname_slot), spelling);
        if (options.either_sex) {
          records.WriteWithSex(first, last, sex);
        } else {
          records.Write(first, last);
        }
      }
      records.End();
      ASSERT_PRED_FORMAT2(SameLines, Run(options, count), expected.bytes());
    }
  }
}

// A block's room is sized by its longest line: lists of one name each make
// every line that long, in a run long enough to spell its lists ahead.
TEST_F(PlainNamesTest, EveryLineAsLongAsTheLongestFitsItsBlock) {
  const NameTable first_names = TableOf({{"BARTHOLOMEW", 1}});
  const NameTable last_names = TableOf({{"WASHINGTON", 1}});
  for (const LineEnd line_end : {LineEnd::kCrLf, LineEnd::kLf}) {
    SCOPED_TRACE(line_end == LineEnd::kLf ? "lf" : "crlf");
    PlainRun run;
    run.count = 70000;
    run.style = {NameCase::kTitle, OutputFormat::kTxt, TextEncoding::kUtf8, line_end};
    MemoryOutputFile file;
    ASSERT_TRUE(
        WritePlainNamesTo(file, run, FirstNameTables{nullptr, &first_names}, last_names, nullptr)
            .complete);
    std::string expected;
    for (int64_t line = 0; line < run.count; ++line) {
      expected += "Bartholomew Washington" + std::string(LineEndText(line_end));
    }
    ASSERT_PRED_FORMAT2(SameLines, file.bytes(), expected);
  }
}

TEST_F(PlainNamesTest, APlainRunOfOneTableTakesTwoValuesALineAndOfBothTablesThree) {
  // Line k's names come from values 2k - 1 and 2k (3k - 2 to 3k with the
  // sex): a run from a sequence two (three) values on is the run from its
  // second line on.
  for (const bool either_sex : {false, true}) {
    SCOPED_TRACE(either_sex);
    const Options options = {45296.789f, either_sex, OutputFormat::kTxt, NameCase::kAsIs};
    const std::string whole = Run(options, 50);
    PlainRun later;
    later.draws = RandomSequence(options.seed).Skipped(either_sex ? 3 : 2);
    later.count = 49;
    MemoryOutputFile file;
    WritePlainNamesTo(file, later,
                      either_sex ? FirstNameTables{&female_, &male_}
                                 : FirstNameTables{nullptr, &male_},
                      last_names_, nullptr);
    EXPECT_PRED_FORMAT2(SameLines, whole.substr(whole.find("\r\n") + 2), file.bytes());
  }
}

TEST_F(PlainNamesTest, AFailedWriteStopsTheRun) {
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    PlainRun run;
    run.count = 10000000;
    run.threads = threads;
    MemoryOutputFile file(/*capacity=*/100000);
    const WriteReport report =
        WritePlainNamesTo(file, run, FirstNameTables{nullptr, &male_}, last_names_, nullptr);
    EXPECT_FALSE(report.complete);
    EXPECT_FALSE(report.failure.empty());
    // Drawing on would have tried a write for each of its 1,200 blocks.
    EXPECT_LE(file.writes(), 8);
  }
}

TEST(LinesOfPartTest, EachPartIsItsSliceExactlyHoweverLargeTheNumbers) {
  struct Case {
    int64_t count, part, parts;
    int64_t begin, end;
  };
  constexpr int64_t k2To53 = int64_t{1} << 53;
  const Case cases[] = {
      {10, 1, 1, 0, 10},
      {10, 1, 3, 0, 3},
      {10, 2, 3, 3, 6},
      {10, 3, 3, 6, 10},
      {2, 1, 5, 0, 0},
      {2, 3, 5, 0, 1},
      {2, 5, 5, 1, 2},
      {0, 1, 1, 0, 0},
      // Products of up to 106 bits: worked out with arbitrary precision.
      {k2To53, 1, 3, 0, 3002399751580330},
      {k2To53, 2, 3, 3002399751580330, 6004799503160661},
      {k2To53, 3, 3, 6004799503160661, k2To53},
      {k2To53, k2To53 - 1, k2To53, k2To53 - 2, k2To53 - 1},
      {k2To53 - 1, k2To53 / 2, k2To53, 4503599627370494, 4503599627370495},
      {k2To53, 1234567, 7654321, 1452771833730067, 1452773010477065},
      {k2To53, 7654320, 7654321, 9007196901246996, 9007198077993994},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.part) + "/" +
                 std::to_string(c.parts));
    const LineRange lines = LinesOfPart(c.count, c.part, c.parts);
    EXPECT_EQ(lines.begin, c.begin);
    EXPECT_EQ(lines.end, c.end);
  }
}

TEST(LinesOfPartTest, ConsecutivePartsMeetAndCoverTheRun) {
  for (const int64_t count : {1, 7, 100, 1000003}) {
    for (const int64_t parts : {1, 2, 3, 64, 1000}) {
      SCOPED_TRACE(std::to_string(count) + " in " + std::to_string(parts));
      int64_t next = 0;
      for (int64_t part = 1; part <= parts; ++part) {
        const LineRange lines = LinesOfPart(count, part, parts);
        ASSERT_EQ(lines.begin, next);
        ASSERT_LE(lines.begin, lines.end);
        next = lines.end;
      }
      EXPECT_EQ(next, count);
    }
  }
}

}  // namespace
}  // namespace ostrelle
