#include "cli/check/list_check.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "cli/check/list_check_report.h"
#include "core/name_list_loader.h"
#include "tests/scoped_environment.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// One line of each problem, in a table of 12 slots. Lines and their slots:
//  1 SMITH         2 slots       (1-2)
//  2 JONES         no number: 1 slot (3)
//  3 ABCDEFGHIJKLMNOPQ  cut, and so no number: 1 slot (4)
//  4 SMITH again   2 slots (5-6)
//  5 blank name    1 slot (7)
//  6 BROWN         -0.003: no slot, and the total goes back to 5
//  7 TAYLOR        9 slots (6-14): 2 do not fit; slot 7 and the second
//                  SMITH's slot 6 are overwritten
//  8 (empty line)  blank, no number: 1 slot, beyond the table
const char kProblemList[] =
    "SMITH          0.001\r\n"
    "JONES          n/a\r\n"
    "ABCDEFGHIJKLMNOPQ0.5\r\n"
    "SMITH          0.001\r\n"
    "               0.000\r\n"
    "BROWN         -0.003\r\n"
    "TAYLOR         0.008\r\n"
    "\r\n";

std::vector<int64_t> Lines(const ProblemLines& lines) { return lines.shown(); }

ListCheck CheckBytes(const std::string& bytes, int32_t capacity) {
  MemoryInputFile file(bytes, 1 << 16);
  return CheckNameListFrom(file, capacity);
}

TEST(ListCheckTest, EachProblemIsFoundOnItsLine) {
  const ListCheck check = CheckBytes(kProblemList, 12);
  EXPECT_TRUE(check.load.opened);
  EXPECT_EQ(check.lines_read, 8);
  EXPECT_EQ(check.load.table.filled_total(), 12);
  EXPECT_EQ(check.load.table.capacity(), 12);
  EXPECT_EQ(check.slots_not_fitting, 3);
  EXPECT_EQ(Lines(check.lines_not_fitting), (std::vector<int64_t>{7, 8}));
  EXPECT_EQ(Lines(check.frequencies_without_number), (std::vector<int64_t>{2, 3, 8}));
  EXPECT_EQ(Lines(check.negative_frequencies), (std::vector<int64_t>{6}));
  EXPECT_EQ(Lines(check.cut_names), (std::vector<int64_t>{3}));
  EXPECT_EQ(Lines(check.blank_names), (std::vector<int64_t>{5, 8}));
  ASSERT_EQ(check.repeated_name_count, 1);
  EXPECT_EQ(check.repeated_names[0].name, "SMITH");
  EXPECT_EQ(Lines(check.repeated_names[0].lines), (std::vector<int64_t>{1, 4}));
  EXPECT_NEAR(static_cast<double>(check.frequency_sum), 0.001 + 0.001 - 0.003 + 0.008, 1e-9);
  EXPECT_TRUE(check.usable());
}

// The check counts the lines the loader reads; the slots the loader fills
// show that both see the same lines (ANN takes 1001 slots, BOB 501, an
// empty line 1).
TEST(ListCheckTest, LinesAreSplitAsTheLoaderSplitsThem) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t lines;
    int32_t slots;
  };
  const Case cases[] = {
      {"CR LF", "ANN            1.000\r\nBOB            0.500\r\n", 2, 1502},
      {"LF", "ANN            1.000\nBOB            0.500\n", 2, 1502},
      {"CR", "ANN            1.000\rBOB            0.500\r", 2, 1502},
      {"no line end at the end", "ANN            1.000\r\nBOB            0.500", 2, 1502},
      {"an empty line at the end", "ANN            1.000\r\n\r\n", 2, 1002},
      {"0x1A ends the text", "ANN            1.000\r\n\x1A" "BOB            0.500\r\n", 1, 1001},
      {"0x1A inside a line", "ANN            1.000\r\nBOB  \x1A  0.500\r\n", 2, 1002},
      {"LF CR is two line ends", "ANN            1.000\n\rBOB            0.500", 3, 1503},
      {"nothing", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int32_t kCapacity = 3000;
    const ListCheck check = CheckBytes(c.bytes, kCapacity);
    MemoryInputFile file(c.bytes, 7);  // line ends split across reads
    const NameListLoad load = LoadNameTableFrom(file, kCapacity);
    EXPECT_EQ(check.lines_read, c.lines);
    EXPECT_EQ(load.table.filled_total(), c.slots);
    EXPECT_EQ(check.load.table.filled_total(), c.slots);
    EXPECT_EQ(check.load.names_stored, load.names_stored);
  }
}

TEST(ListCheckTest, ReportNamesTheFirstLinesThenACount) {
  struct Case {
    std::vector<int64_t> lines;
    const char* text;
  };
  const Case cases[] = {
      {{}, "none"},
      {{4}, "1 line: 4"},
      {{4, 9, 12}, "3 lines: 4, 9, 12"},
      {{1, 2, 3, 4, 5, 6}, "6 lines: 1, 2, 3, 4, 5 and 1 more"},
      {{1, 2, 3, 4, 5, 6, 7}, "7 lines: 1, 2, 3, 4, 5 and 2 more"},
      {{3000000000, 5000000000}, "2 lines: 3000000000, 5000000000"},  // past 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ProblemLines lines;
    for (int64_t line : c.lines) lines.Add(line);
    EXPECT_EQ(DescribeProblemLines(lines), c.text);
  }
}

TEST(ListCheckTest, ReportOfTheProblemList) {
  StringSink out;
  WriteListCheckReport("LASTNAMES.TXT in folder 'x'", CheckBytes(kProblemList, 12), out);
  EXPECT_EQ(out.str(),
            "LASTNAMES.TXT in folder 'x'\n"
            "  lines read                      8\n"
            "  names stored                    5\n"
            "  slots filled                    12 of 12\n"
            "  people covered                  0.007 % (the sum of the frequencies)\n"
            "  slots that did not fit          3, from 2 lines: 7, 8\n"
            "  frequencies with no number      3 lines: 2, 3, 8\n"
            "  negative frequencies (no slot)  1 line: 6\n"
            "  names cut at 14 characters      1 line: 3\n"
            "  names on more than one line     1: SMITH on lines 1, 4\n"
            "  blank names                     2 lines: 5, 8\n"
            "  usable                          yes\n");
}

// A list with no problems says so on every problem row, rather than giving
// a count of none.
TEST(ListCheckTest, ReportOfACleanList) {
  StringSink out;
  WriteListCheckReport("FIRSTNAMES.TXT in folder 'y'",
                       CheckBytes("SMITH          1.000\r\nJONES          0.500\r\n", 5000), out);
  EXPECT_EQ(out.str(),
            "FIRSTNAMES.TXT in folder 'y'\n"
            "  lines read                      2\n"
            "  names stored                    2\n"
            "  slots filled                    1502 of 5000\n"
            "  people covered                  1.500 % (the sum of the frequencies)\n"
            "  slots that did not fit          none\n"
            "  frequencies with no number      none\n"
            "  negative frequencies (no slot)  none\n"
            "  names cut at 14 characters      none\n"
            "  names on more than one line     none\n"
            "  blank names                     none\n"
            "  usable                          yes\n");
}

// A name is cut when its field is full and column 15 goes on with neither a
// blank nor a number.
TEST(ListCheckTest, ANameIsCutOnlyWhenColumn15ContinuesIt) {
  struct Case {
    const char* line;
    bool cut;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNO0.5", true},     {"ABCDEFGHIJKLMNOP", true},
      {"ABCDEFGHIJKLMN0.500", false},  // the number starts right after the name
      {"ABCDEFGHIJKLMN.000", false},   // and may start with its point
      {"ABCDEFGHIJKLMN 0.50", false},   {"ABCDEFGHIJKLMN\t0.5", false},
      {"ABCDEFGHIJKLM  0.500", false},  {"ABCDEFGHIJKLMN", false},
      {"ABCDEFGHIJKLM XY", false},      // a field not full is never cut
      {"ABCDEFGHIJKLMN X", false},      // a blank ends the name, whatever follows
      {"ABCDEFGHIJKLMN\tX", false},     // and so does a tab
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CheckBytes(c.line, 10).cut_names.count(), c.cut ? 1 : 0);
  }
}

// Among thousands of names, enough to make the index of names grow several
// times: every repeat is counted, the first five are shown in the order of
// their second line, each with its own lines, and blank names never repeat.
TEST(ListCheckTest, RepeatedNamesAmongManyAreFoundWithTheirLines) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("N" + std::to_string(i));
  names.push_back("N7");     // line 5001: N7's second line
  names.push_back("");       // blank names are not repeats
  names.push_back("N4999");  // 5003
  names.push_back("N7");     // 5004: a third line for N7
  names.push_back("");
  for (int i = 100; i < 106; ++i) names.push_back("N" + std::to_string(i));  // 5006-5011
  std::string bytes;
  for (const std::string& name : names) bytes += Line(name, "0.001") + "\r\n";

  const ListCheck check = CheckBytes(bytes, kLastNameCapacity);
  EXPECT_EQ(check.lines_read, 5011);
  EXPECT_EQ(check.repeated_name_count, 8);
  struct Shown {
    const char* name;
    std::vector<int64_t> lines;
  };
  const Shown shown[] = {
      {"N7", {8, 5001, 5004}}, {"N4999", {5000, 5003}}, {"N100", {101, 5006}},
      {"N101", {102, 5007}},   {"N102", {103, 5008}},
  };
  ASSERT_EQ(check.repeated_names.size(), std::size(shown));
  for (size_t i = 0; i < std::size(shown); ++i) {
    SCOPED_TRACE(shown[i].name);
    EXPECT_EQ(check.repeated_names[i].name, shown[i].name);
    EXPECT_EQ(Lines(check.repeated_names[i].lines), shown[i].lines);
  }
  EXPECT_EQ(Lines(check.blank_names), (std::vector<int64_t>{5002, 5005}));
}

// More lines than the check keeps in memory, so that names go to temporary
// files and back several times: repeats are still found across them, in the
// order of their second line, with all their lines counted.
TEST(ListCheckTest, RepeatedNamesAreFoundAcrossTemporaryFiles) {
  constexpr int kDistinct = 1100000;
  std::string bytes = "REPEATED\n";
  bytes.reserve(kDistinct * 9);
  for (int i = 0; i < kDistinct; ++i) bytes += "N" + std::to_string(i) + "\n";  // lines 2 on
  bytes += "REPEATED\nN5\n";  // lines 1100002 and 1100003; N5 was line 7
  for (int i = 0; i < 5; ++i) bytes += "REPEATED\n";  // 1100004 to 1100008

  const ListCheck check = CheckBytes(bytes, kLastNameCapacity);
  EXPECT_EQ(check.repeats_failure, "");
  EXPECT_EQ(check.lines_read, kDistinct + 8);
  EXPECT_EQ(check.repeated_name_count, 2);
  ASSERT_EQ(check.repeated_names.size(), 2u);
  EXPECT_EQ(check.repeated_names[0].name, "REPEATED");
  EXPECT_EQ(Lines(check.repeated_names[0].lines),
            (std::vector<int64_t>{1, 1100002, 1100004, 1100005, 1100006}));
  EXPECT_EQ(check.repeated_names[0].lines.count(), 7);
  EXPECT_EQ(check.repeated_names[1].name, "N5");
  EXPECT_EQ(Lines(check.repeated_names[1].lines), (std::vector<int64_t>{7, 1100003}));
}

#ifndef _WIN32
// When the names cannot go to a temporary file, the repeats are not
// counted, and the report says so rather than "none"; the rest of the check
// still stands.
TEST(ListCheckTest, RepeatsNotCountedWhenNoTemporaryFileCanBeMade) {
  ScratchFolder folder;
  const std::string missing = folder.PathOf("missing");
  ScopedEnvironment temporary_files("TMPDIR", missing.c_str());
  constexpr int kLines = 600000;  // more than the check keeps in memory
  std::string bytes;
  for (int i = 0; i < kLines; ++i) bytes += "N" + std::to_string(i % 1000) + "\n";

  const ListCheck check = CheckBytes(bytes, kLastNameCapacity);
  EXPECT_EQ(check.lines_read, kLines);
  EXPECT_EQ(check.repeats_failure.rfind("cannot make a temporary file in " + missing + ": ", 0),
            0u)
      << check.repeats_failure;
  EXPECT_EQ(check.repeated_name_count, 0);
  EXPECT_TRUE(check.repeated_names.empty());
  EXPECT_TRUE(check.usable());
  StringSink out;
  WriteListCheckReport("LASTNAMES.TXT", check, out);
  EXPECT_NE(out.str().find("  names on more than one line     not counted: cannot make a "
                           "temporary file in "),
            std::string::npos)
      << out.str();
}
#endif

// Coverage stays one short figure whatever the frequencies, and a sum above
// 100 % says what it means.
TEST(ListCheckTest, CoverageIsReadableForAnyFrequencies) {
  struct Case {
    std::string bytes;
    const char* line;
  };
  const Case cases[] = {
      {Line("A", "60.5") + "\r\n" + Line("B", "39.5"),
       "  people covered                  100.000 % (the sum of the frequencies)\n"},
      {Line("A", "60.5") + "\r\n" + Line("B", "60.5"),
       "  people covered                  121.000 % (the sum of the frequencies; above 100 %, so "
       "they are weights rather than shares of people: each name still comes up in proportion "
       "to its slots)\n"},
      {Line("A", "60.5") + "\r\n" + Line("B", "40.0"),
       "  people covered                  100.500 % (the sum of the frequencies; above 100 %, so "
       "they are weights rather than shares of people: each name still comes up in proportion "
       "to its slots)\n"},
      {Line("BILLION", "1e9"), "  people covered                  1.000e+09 % (the sum of the "
                               "frequencies; above 100 %"},
      {Line("NEG", "-1e9"), "  people covered                  -1.000e+09 % (the sum of the "
                            "frequencies)\n"},
      {Line("BIG", "1e300"),
       "  people covered                  1.000e+300 % (the sum of the frequencies; above 100 %, "
       "so they are weights rather than shares of people: each name still comes up in "
       "proportion to its slots)\n"},
      {Line("NEG", "-1e300"), "  people covered                  -1.000e+300 % (the sum of the "
                              "frequencies)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    StringSink out;
    WriteListCheckReport("LASTNAMES.TXT", CheckBytes(c.bytes, 1000), out);
    EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
  }
}

// A frequency whose slot count comes to none or fewer is a negative one,
// however small; one that still gets a slot is not.
TEST(ListCheckTest, AFrequencyWithNoSlotIsNegative) {
  struct Case {
    const char* frequency;
    bool negative;
  };
  const Case cases[] = {
      {"-0.003", true},  {"-0.001", true},  // -0.001 gives exactly no slot
      {"-.0004", false},                    // 0.6 rounds to one slot
      {"0.000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    const ListCheck check = CheckBytes(Line("SMITH", c.frequency), 10);
    EXPECT_EQ(Lines(check.negative_frequencies),
              c.negative ? std::vector<int64_t>{1} : std::vector<int64_t>{});
  }
}

// Six names on many lines: five are named, each with its lines, and the
// sixth is counted; a count that failed says so rather than "none".
TEST(ListCheckTest, ReportOfRepeatedNames) {
  std::string bytes;
  for (const char* name : {"A", "B", "C", "D", "E", "F", "A", "B", "C", "D", "E", "F"}) {
    bytes += Line(name, "0.001") + "\r\n";
  }
  ListCheck check = CheckBytes(bytes, 100);
  const auto row = [&check] {
    StringSink out;
    WriteListCheckReport("LASTNAMES.TXT", check, out);
    const std::string label = "  names on more than one line     ";
    const size_t at = out.str().find(label);
    if (at == std::string::npos) return out.str();
    return out.str().substr(at + label.size(), out.str().find('\n', at) - at - label.size());
  };
  EXPECT_EQ(row(),
            "6: A on lines 1, 7; B on lines 2, 8; C on lines 3, 9; D on lines 4, 10; "
            "E on lines 5, 11; and 1 more names");
  check.repeats_failure = "a temporary file could not be written: disk full";
  check.repeated_name_count = 0;
  check.repeated_names.clear();
  EXPECT_EQ(row(), "not counted: a temporary file could not be written: disk full");
}

// A run refuses a list it could not read to its end, and so does the check.
TEST(ListCheckTest, AListWithAFailedReadIsNotUsable) {
  MemoryInputFile file("SMITH          0.001\r\nJONES          0.001\r\n", 8, {1});
  const ListCheck check = CheckNameListFrom(file, 10);
  EXPECT_TRUE(check.load.opened);
  EXPECT_EQ(check.load.read_failure, "simulated read failure");
  EXPECT_GT(check.load.names_stored, 0);
  EXPECT_FALSE(check.usable());
  StringSink out;
  WriteListCheckReport("LASTNAMES.TXT", check, out);
  EXPECT_NE(out.str().find("a read failed                   simulated read failure\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("usable                          no: it could not be read to its end"),
            std::string::npos)
      << out.str();
}

TEST(ListCheckTest, AListThatCannotBeOpenedIsNotUsable) {
  ScratchFolder folder;
  const ListCheck check = CheckNameList(folder.PathOf("MISSING.TXT"), 10);
  EXPECT_FALSE(check.load.opened);
  EXPECT_FALSE(check.load.open_failure.empty());
  EXPECT_FALSE(check.usable());
  StringSink out;
  WriteListCheckReport("MISSING.TXT", check, out);
  EXPECT_NE(out.str().find("usable                          no: it cannot be read: "),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace ostrelle
