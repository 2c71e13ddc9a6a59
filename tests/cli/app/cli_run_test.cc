/*
 * Runs the command line through the fixture's Run and checks three things together: the exit code,
 * the text left in errors_ and out_, and the bytes of the files written. Both strings hold the
 * text of the latest run, so a test has to look at them, or copy what it needs, before it calls
 * Run again. Name lists go into a scratch folder first, and output paths come from outputs_, so a
 * refused run can be checked for a file that is absent or still holds its old bytes. Tables of
 * cases use SCOPED_TRACE to say which row failed. The WriteReportTo test does without the fixture
 * and writes to an in-memory file with limited room.
 */
#include "cli/app/cli_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/options/command_line.h"
#include "ostrelle/version.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

TEST_F(CliTest, WritesTheCountOfNamesToTheOutputFile) {
  const std::string path = outputs_.PathOf("names.txt");
  ASSERT_EQ(Run(WithLists({"--count", "7", "--output", path, "--seed", "100"})), kExitSuccess)
      << errors_;
  EXPECT_EQ(errors_, "");
  const std::string bytes = ReadWholeFile(path);
  const std::vector<std::string> lines = DefaultLines(bytes);
  // The lines are checked against the four pairs that two first names and two surnames can make,
  // not against a fixed sequence, so a change in how names are drawn does not break this loop. The
  // count is checked after it, since the loop would also pass on an empty file.
  for (const std::string& line : lines) {
    EXPECT_TRUE(line == "JAMES SMITH" || line == "JAMES JOHNSON" || line == "JOHN SMITH" ||
                line == "JOHN JOHNSON")
        << line;
  }
  EXPECT_EQ(lines.size(), 7u);

  // The second run writes to another path, so equal bytes cannot come from the first file still
  // lying there.
  const std::string again = outputs_.PathOf("again.txt");
  ASSERT_EQ(Run(WithLists({"--count", "7", "--output", again, "--seed", "100"})), kExitSuccess);
  EXPECT_EQ(ReadWholeFile(again), bytes) << "the same seed must give the same names";
}

TEST_F(CliTest, UnusableNameListsAreNamedWithTheirFolderAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* last_names;  // null: no file
    // Null leaves the file out, while "" writes a file of no bytes. The two take different paths:
    // a missing file gives "cannot read", an empty one is read and then found unusable.
    const char* first_names;
    std::vector<std::string> messages;
  };
  // The row with no lists expects both names in one run's errors, so a run must not stop at the
  // first list it cannot read. The last row holds line ends and spaces but no name, which has to
  // count as unusable just as an empty file does.
  const Case cases[] = {
      {"no surname list", nullptr, kGoodFirstNames, {"cannot read the name list LASTNAMES.TXT"}},
      {"no lists at all", nullptr, nullptr,
       {"cannot read the name list LASTNAMES.TXT", "cannot read the name list FIRSTNAMES.TXT"}},
      {"an empty first-name list", kGoodLastNames, "", {"the name list FIRSTNAMES.TXT"}},
      {"blank names only", "\r\n   \r\n", kGoodFirstNames, {"LASTNAMES.TXT", "holds no names"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each row keeps a list written by an earlier row from standing in for one
    // this row leaves out.
    ScratchFolder folder;
    if (c.last_names != nullptr) folder.Write("LASTNAMES.TXT", c.last_names);
    if (c.first_names != nullptr) folder.Write("FIRSTNAMES.TXT", c.first_names);
    const std::string path = outputs_.PathOf("unwritten.txt");
    EXPECT_EQ(Run({"--lists", folder.path(), "--output", path}), kExitNameListUnusable);
    for (const std::string& message : c.messages) {
      EXPECT_NE(errors_.find(message), std::string::npos) << errors_;
    }
    EXPECT_NE(errors_.find("in folder '" + folder.path() + "'"), std::string::npos) << errors_;
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the prefix. The same idiom is used in the tests below.
    EXPECT_EQ(errors_.rfind("ostrelle-cli: ", 0), 0u) << errors_;
    EXPECT_FALSE(FileExists(path));
  }
}

// Runs started together read the same lists at once: a run lets other
// readers in, so it reads lists that another run is reading.
TEST_F(CliTest, ListsAnotherRunIsReadingAreReadAsWell) {
  // The handles stay in this vector until the test ends, so both lists are still open while the
  // run below reads them. Closing either one sooner would leave nothing to test.
  std::vector<std::unique_ptr<InputFile>> held;
  for (const char* list : {"LASTNAMES.TXT", "FIRSTNAMES.TXT"}) {
    SCOPED_TRACE(list);
    std::string reason;
    // The test opens the lists with kReaders so that its own handles do not shut out the run; what
    // is tested is that the run, for its part, accepts a file that already has a reader.
    held.push_back(OpenInputFile(lists_.PathOf(list), &reason, ReadSharing::kReaders));
    ASSERT_NE(held.back(), nullptr) << reason;
  }
  const std::string path = outputs_.PathOf("names.txt");
  EXPECT_EQ(RunOnLists({"--count", "2", "--output", path}), kExitSuccess) << errors_;
  EXPECT_EQ(errors_, "");
}

// A usage error is the fault on one line and where to learn more on the
// next, as GNU tools give it; errors that are not about the usage (a set
// that is not there) say what there is instead, and no more.
TEST_F(CliTest, BadArgumentsGiveOneLineAndPointToTheHelp) {
  const std::string path = outputs_.PathOf("unwritten.txt");
  const std::string kTry = "Try 'ostrelle-cli --help' for more information.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string errors;
  };
  // The whole error text is compared, so a changed word or an extra line fails. The '--coutn' row
  // expects a suggestion and the '-x' row expects none.
  const Case cases[] = {
      {{"--count", "none"},
       "ostrelle-cli: --count takes a whole number, such as 25, 1_000_000 or 1e6, not 'none'\n" +
           kTry},
      {{"--coutn", "5"}, "ostrelle-cli: unknown option '--coutn'; did you mean '--count'?\n" + kTry},
      {{"-x"}, "ostrelle-cli: unknown option '-x'\n" + kTry},
      {{"names.txt"}, "ostrelle-cli: unexpected argument 'names.txt'\n" + kTry},
      {{"--part", "1/2"},
       "ostrelle-cli: --part needs --seed: the parts make up one run only when they share its "
       "seed\n" + kTry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    std::vector<std::string> arguments = c.arguments;
    // The output path is added to each row after its own arguments. A run that wrongly went ahead
    // would then create this file, which is what the FileExists check looks for.
    arguments.insert(arguments.end(), {"--output", path});
    EXPECT_EQ(Run(WithLists(arguments)), kExitBadArguments);
    EXPECT_EQ(errors_, c.errors);
    EXPECT_EQ(out_, "");
    EXPECT_FALSE(FileExists(path));
  }
  EXPECT_EQ(Run({"--set", "no-such-set", "--output", path}), kExitBadArguments);
  EXPECT_EQ(errors_.rfind("ostrelle-cli: no name set 'no-such-set'", 0), 0u) << errors_;
  // The first line end must be the last character, which makes the message exactly one line,
  // without the pointer to the help. The prefix check above has to come first: for an empty string
  // both sides here would be the same largest size_t value.
  EXPECT_EQ(errors_.find('\n'), errors_.size() - 1) << errors_;
}

TEST_F(CliTest, AnOutputThatCannotBeCreatedIsReported) {
  // The folder in the middle of this path is not created, so opening the file fails whatever
  // rights the user has.
  const std::string path = outputs_.PathOf("missing folder/names.txt");
  EXPECT_EQ(Run(WithLists({"--output", path})), kExitOutputFailed);
  EXPECT_EQ(errors_.rfind("ostrelle-cli: could not create '" + path + "': ", 0), 0u) << errors_;
  // The reason after the colon comes from the system and differs between platforms, so its wording
  // is not compared. Being longer than the fixed text with its line end shows that some reason is
  // given.
  EXPECT_GT(errors_.size(), std::string("ostrelle-cli: could not create '" + path + "': \n").size());
}

TEST_F(CliTest, AnExistingOutputKeepsItsBytesWhenTheListsAreUnusable) {
  WriteLists("", kGoodFirstNames);
  // The file exists before the run, so this fails if the output is opened and truncated before the
  // lists have been found usable.
  const std::string path = outputs_.Write("names.txt", "keep me\r\n");
  EXPECT_EQ(Run(WithLists({"--output", path})), kExitNameListUnusable);
  EXPECT_EQ(ReadWholeFile(path), "keep me\r\n");
}

TEST_F(CliTest, HelpAndVersion) {
  // The short and the long spelling must give the same text on standard output and nothing in
  // errors_, without any lists being named.
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    EXPECT_EQ(Run({help}), kExitSuccess);
    EXPECT_EQ(out_, CliUsage());
    EXPECT_EQ(errors_, "");
  }
  for (const char* version : {"--version", "-V"}) {
    SCOPED_TRACE(version);
    EXPECT_EQ(Run({version}), kExitSuccess);
    EXPECT_EQ(out_, std::string("ostrelle-cli ") + kVersion + "\n");
    EXPECT_EQ(errors_, "");
  }
}

// Lists of 2 first names and 3 surnames: 6 full names.
const char kThreeLastNames[] =
    "SMITH          1.006\r\nJOHNSON        0.810\r\nWILLIAMS       0.699\r\n";

TEST_F(CliTest, UniqueGivesEveryFullNameOnceUpToTheLimitAndRefusesMore) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  const std::string path = outputs_.PathOf("names.txt");
  // Six is exactly the number of full names these lists hold (2 x 3), so the run has to reach the
  // last free pair and still finish. Asking for fewer would not test the limit itself.
  ASSERT_EQ(Run(WithLists({"--unique", "--count", "6", "--output", path, "--seed", "9"})),
            kExitSuccess)
      << errors_;
  const std::vector<std::string> lines = DefaultLines(ReadWholeFile(path));
  // A set drops repeats, so equality shows that each of the six names occurs, and the line count
  // of 6 below shows that none occurs twice. Either check alone would let a fault through.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (std::set<std::string>{"JAMES SMITH", "JAMES JOHNSON", "JAMES WILLIAMS", "JOHN SMITH",
                                   "JOHN JOHNSON", "JOHN WILLIAMS"}));
  EXPECT_EQ(lines.size(), 6u);

  const std::string refused = outputs_.Write("refused.txt", "keep me\r\n");
  EXPECT_EQ(Run(WithLists({"--unique", "--count", "7", "--output", refused})), kExitBadArguments);
  EXPECT_EQ(errors_,
            "ostrelle-cli: --unique: the lists can give 6 different full names (2 first names x 3 "
            "surnames), fewer than the 7 asked for\n");
  EXPECT_EQ(ReadWholeFile(refused), "keep me\r\n") << "a refused run must not touch the output";
}

TEST_F(CliTest, TheUniqueLimitIsSaidInSingularAndPlural) {
  struct Case {
    const char* last_names;
    const char* first_names;
    const char* count;
    std::string message;
  };
  // Each count is one more than the product of the row's lists: 1 x 1 with 2 asked, 1 x 2 with 3
  // and 2 x 1 with 3. Between them the rows put each of the three nouns in the message in its
  // singular and its plural.
  const Case cases[] = {
      {"SMITH          1.006\r\n", "JAMES          3.318\r\n", "2",
       "1 different full name (1 first name x 1 surname), fewer than the 2 asked for"},
      {kGoodLastNames, "JAMES          3.318\r\n", "3",
       "2 different full names (1 first name x 2 surnames), fewer than the 3 asked for"},
      {"SMITH          1.006\r\n", kGoodFirstNames, "3",
       "2 different full names (2 first names x 1 surname), fewer than the 3 asked for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WriteLists(c.last_names, c.first_names);
    EXPECT_EQ(Run(WithLists({"--unique", "--count", c.count})), kExitBadArguments);
    EXPECT_EQ(errors_, "ostrelle-cli: --unique: the lists can give " + c.message + "\n");
  }
}

TEST_F(CliTest, UniqueComparesNamesAsWrittenSoCasingMakesNoRepeats) {
  // Three spellings of José (Windows-1252 capitals, Windows-1252 small
  // letters, UTF-8) and five of two surnames: in title case as JSON they are
  // one first name and two surnames.
  WriteLists(
      "O'BRIEN        0.500\r\no'brien        0.500\r\nO'Brien        0.500\r\n"
      "M\xDCLLER         0.500\r\nm\xFCller         0.500\r\n",
      "JOS\xC9           0.500\r\njos\xE9           0.500\r\nJos\xC3\xA9          0.500\r\n");
  const std::string path = outputs_.PathOf("names.json");
  // The limit after title casing is 1 first name x 2 surnames = 2, so asking for 2 must give both.
  // Were the raw spellings counted as separate names, the same pair could come out twice and one
  // of the searches below would fail.
  ASSERT_EQ(Run(WithLists({"--unique", "--case", "title", "--format", "json", "--count", "2",
                           "--seed", "5", "--output", path})),
            kExitSuccess)
      << errors_;
  const std::string json = ReadWholeFile(path);
  EXPECT_NE(json.find("{\"first\": \"Jos\xC3\xA9\", \"last\": \"O'Brien\"}"), std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"first\": \"Jos\xC3\xA9\", \"last\": \"M\xC3\xBCller\"}"),
            std::string::npos)
      << json;
  // One more than the two names that differ as written. Counting the lines of the lists instead
  // would give 3 x 5 = 15 and let this run through.
  EXPECT_EQ(Run(WithLists({"--unique", "--case", "title", "--format", "json", "--count", "3"})),
            kExitBadArguments);
  EXPECT_NE(errors_.find("2 different full names (1 first name x 2 surnames)"), std::string::npos)
      << errors_;
  // Text in UTF-8, the default, spells them as JSON does; text in the
  // lists' own bytes keeps the UTF-8 name's bytes, a name of its own.
  EXPECT_EQ(Run(WithLists({"--unique", "--case", "title", "--count", "3"})), kExitBadArguments);
  EXPECT_NE(errors_.find("2 different full names (1 first name x 2 surnames)"), std::string::npos)
      << errors_;
  // In Windows-1252 the first two spellings of José become the same bytes in title case, but the
  // third keeps its two bytes for the last letter. That leaves 2 first names x 2 surnames = 4, and
  // 5 is the first count to be refused.
  EXPECT_EQ(Run(WithLists({"--unique", "--case", "title", "--count", "5", "--encoding",
                           "windows-1252"})),
            kExitBadArguments);
  EXPECT_NE(errors_.find("4 different full names (2 first names x 2 surnames)"), std::string::npos)
      << errors_;
}

TEST_F(CliTest, AnOutputThatIsANameListIsRefusedAndTheListKeepsEveryByte) {
  WriteLists(kGoodLastNames, kGoodFirstNames);
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    const char* list;
    // Left empty when the link could not be made. The row then stays in the table, and the loop
    // prints that it was skipped instead of failing.
    std::string output;  // empty: the row cannot be set up here
  };
  // These two rows reach a list by its plain path and by one with "/./" in it, so comparing the
  // paths as text would miss the second. The links added below have names that share nothing with
  // the list's.
  std::vector<Case> cases = {
      {"the surname list by its own path", "LASTNAMES.TXT", lists_.PathOf("LASTNAMES.TXT")},
      {"the first-name list by another spelling", "FIRSTNAMES.TXT",
       lists_.path() + "/./FIRSTNAMES.TXT"},
  };
  std::error_code failed;
  const std::string symbolic = outputs_.PathOf("symbolic.txt");
  // The error_code overload reports failure in 'failed' instead of throwing, so a system that
  // forbids links does not end the test. The row below must read the value before the hard link
  // call sets it anew.
  fs::create_symlink(lists_.PathOf("LASTNAMES.TXT"), symbolic, failed);
  cases.push_back({"a symbolic link to the surname list", "LASTNAMES.TXT", failed ? "" : symbolic});
  const std::string hard = outputs_.PathOf("hard.txt");
  fs::create_hard_link(lists_.PathOf("FIRSTNAMES.TXT"), hard, failed);
  cases.push_back({"a hard link to the first-name list", "FIRSTNAMES.TXT", failed ? "" : hard});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.output.empty()) {
      std::cout << "skipped: " << c.what << " cannot be made on this system\n";
      continue;
    }
    EXPECT_EQ(Run(WithLists({"--count", "5", "--output", c.output})), kExitOutputFailed);
    // The message names the list by its file name and folder but repeats the output just as it was
    // given, so for a link the user sees the path that was typed and not the file it leads to.
    EXPECT_EQ(errors_, "ostrelle-cli: will not write names over the name list " +
                           std::string(c.list) + " in folder '" + lists_.path() +
                           "': the output '" + c.output + "' is that file\n");
    // Both lists are compared after each row, not just the one the output led to. They are written
    // once, before the loop, so damage done by one row would also show in the rows after it.
    EXPECT_EQ(ReadWholeFile(lists_.PathOf("LASTNAMES.TXT")), kGoodLastNames);
    EXPECT_EQ(ReadWholeFile(lists_.PathOf("FIRSTNAMES.TXT")), kGoodFirstNames);
  }
  // Same file name, different folder: the refusal has to rest on which file it is and not on what
  // it is called.
  const std::string other = outputs_.Write("LASTNAMES.TXT", "another file\r\n");
  EXPECT_EQ(Run(WithLists({"--count", "5", "--output", other})), kExitSuccess)
      << "a file of the same name elsewhere is no list: " << errors_;
}

TEST_F(CliTest, UnseededRunsDifferAndShowSeedReplaysThem) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  std::set<std::string> outputs;
  for (int run = 0; run < 20; ++run) {
    const std::string path = outputs_.PathOf("run" + std::to_string(run) + ".txt");
    ASSERT_EQ(Run(WithLists({"--count", "40", "--output", path, "--show-seed"})), kExitSuccess);
    const std::string prefix = "ostrelle-cli: --seed ";
    ASSERT_EQ(errors_.rfind(prefix, 0), 0u) << errors_;
    ASSERT_EQ(errors_.back(), '\n');
    // Cuts out what lies between the prefix and the final line end. The prefix has 21 characters,
    // so for a text of 24 that ends in "42" and a line end, the length is 24 - 21 - 1 = 2. It is
    // copied here because the replay below replaces errors_.
    const std::string seed = errors_.substr(prefix.size(), errors_.size() - prefix.size() - 1);
    // A whole number, as people type one.
    EXPECT_EQ(seed.find_first_not_of("0123456789"), std::string::npos) << seed;
    const std::string replay = outputs_.PathOf("replay.txt");
    // The seed goes back in as the text that was shown, so this also proves that printing it loses
    // nothing the generator needs. The replay leaves out --show-seed, hence the empty errors_.
    ASSERT_EQ(Run(WithLists({"--count", "40", "--output", replay, "--seed", seed})), kExitSuccess);
    EXPECT_EQ(errors_, "");
    EXPECT_EQ(ReadWholeFile(replay), ReadWholeFile(path)) << "--seed " << seed;
    outputs.insert(ReadWholeFile(path));
  }
  // 6^40 outputs are possible; twenty runs that repeat one were seeded alike.
  EXPECT_EQ(outputs.size(), 20u);
}

// A run whose output fails is the one a user most wants to replay: its seed
// is told first, before the failure, whichever way the output fails.
TEST_F(CliTest, ShowSeedTellsTheSeedFirstWhenTheOutputFails) {
  struct Case {
    const char* what;
    std::string output;
    std::string failure;
  };
  std::vector<Case> cases = {
      {"an output that cannot be created", outputs_.PathOf("missing/names.txt"),
       "ostrelle-cli: could not create '" + outputs_.PathOf("missing/names.txt") + "': "},
  };
  // /dev/full is a Linux device that opens normally and fails each write for lack of space. It
  // gives the second way to fail, after the output was opened; on systems without it the row is
  // left out.
  if (FileExists("/dev/full")) {
    cases.push_back({"a full device", "/dev/full",
                     "ostrelle-cli: could not write all names to '/dev/full': "});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(WithLists({"--count", "32767", "--output", c.output, "--show-seed"})),
              kExitOutputFailed);
    const std::string prefix = "ostrelle-cli: --seed ";
    ASSERT_EQ(errors_.rfind(prefix, 0), 0u) << errors_;
    // Start of the second line. With no line end in the text, npos + 1 wraps to 0 and the
    // comparison below would meet the seed line, so the check would still fail as it should.
    const size_t second_line = errors_.find('\n') + 1;
    // Compares just the fixed beginning of the failure message, since the reason that follows it
    // is the system's own.
    EXPECT_EQ(errors_.compare(second_line, c.failure.size(), c.failure), 0) << errors_;
  }
}

TEST_F(CliTest, EqualSeedValuesGiveEqualNames) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  // Each row is one value in several spellings. The sign of a zero must not matter, nor digits too
  // small for single precision: the floats next to 1 are about 1e-7 away, so 1.00000001 rounds to
  // 1.
  const std::vector<std::vector<std::string>> spellings = {
      {"0", "-0", "0.0", "-0e5", "+0", "-1e-50", "1e-50"},  // 1e-50 is 0 in single precision
      {"1", "1.0", "1e0", "+1", "1.00000001"},
      {"45296.789", "45296.7890", "4.5296789e4"},
  };
  for (const std::vector<std::string>& same : spellings) {
    SCOPED_TRACE(same.front());
    const std::string first = outputs_.PathOf("first.txt");
    ASSERT_EQ(Run(WithLists({"--count", "30", "--output", first, "--seed", same.front()})),
              kExitSuccess);
    // The first spelling is run again along with the others, so each row also covers a plain
    // repeat of the same text.
    for (const std::string& seed : same) {
      SCOPED_TRACE(seed);
      const std::string path = outputs_.PathOf("other.txt");
      ASSERT_EQ(Run(WithLists({"--count", "30", "--output", path, "--seed", seed})), kExitSuccess);
      EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(first));
    }
  }
}

TEST(WriteReportToTest, AReportThatCannotBeWrittenIsAFailure) {
  struct Case {
    const char* what;
    // How much the in-memory file takes before a write fails. The report below is 20 characters
    // long, so 1000 holds it, 5 fails part of the way and 0 fails at once.
    size_t room;
    int exit_code;
    int expected_exit_code;
    std::string errors;
  };
  // When the report is written, the exit code passed in comes back unchanged, whether it means
  // success or an unusable list. When it is not, kExitOutputFailed replaces either one, because
  // the user has not seen the report that would explain the other code.
  const Case cases[] = {
      {"room for all of it", 1000, kExitSuccess, kExitSuccess, ""},
      {"room for all of it, after a check that found an unusable list", 1000,
       kExitNameListUnusable, kExitNameListUnusable, ""},
      {"a full disk", 5, kExitSuccess, kExitOutputFailed,
       "ostrelle-cli: could not write to standard output: There is not enough space on the "
       "disk.\n"},
      {"no room at all, after a check that found an unusable list", 0, kExitNameListUnusable,
       kExitOutputFailed,
       "ostrelle-cli: could not write to standard output: There is not enough space on the "
       "disk.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryOutputFile file(c.room);
    StringSink errors;
    EXPECT_EQ(WriteReportTo("usage: ostrelle-cli\n", file, c.exit_code, errors),
              c.expected_exit_code);
    EXPECT_EQ(errors.str(), c.errors);
    // The file must be closed after a failed write as well as after a good one.
    EXPECT_TRUE(file.closed());
  }
  // Has no room at all, so even an attempt to write would show up as a failure. An empty report
  // must neither write nor close.
  MemoryOutputFile untouched(0);
  StringSink errors;
  EXPECT_EQ(WriteReportTo("", untouched, kExitSuccess, errors), kExitSuccess)
      << "a run that wrote its names elsewhere has no report to write";
  EXPECT_EQ(untouched.writes(), 0);
  EXPECT_FALSE(untouched.closed()) << "standard output is left as the run left it";
}

TEST_F(CliTest, CapitalsAndFormatsDrawTheNamesOfAPlainRun) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  const std::string plain = outputs_.PathOf("plain.txt");
  const std::string upper = outputs_.PathOf("upper.txt");
  const std::string title = outputs_.PathOf("title.csv");
  // All three runs share count and seed and differ only in casing and format. They can match name
  // for name only if neither option takes a draw from the generator or changes their order.
  ASSERT_EQ(Run(WithLists({"--count", "50", "--seed", "3", "--output", plain})), kExitSuccess);
  ASSERT_EQ(Run(WithLists({"--count", "50", "--seed", "3", "--output", upper, "--case", "upper"})),
            kExitSuccess);
  ASSERT_EQ(Run(WithLists({"--count", "50", "--seed", "3", "--output", title, "--case", "title",
                           "--format", "csv"})),
            kExitSuccess);
  // The lists are upper case already, so only the general writer differs.
  EXPECT_EQ(ReadWholeFile(upper), ReadWholeFile(plain));
  const std::map<std::string, std::string> title_case = {
      {"JAMES", "James"}, {"JOHN", "John"}, {"SMITH", "Smith"}, {"JOHNSON", "Johnson"},
      {"WILLIAMS", "Williams"}};
  // The expected CSV is built from the plain run's own lines, so the test does not depend on which
  // names the seed gives. "JAMES SMITH" is split at the space and becomes "James,Smith". A name
  // outside the map makes at() throw, which fails the test.
  std::string expected = "first,last" + kDefaultLineEnd;
  for (const std::string& line : DefaultLines(ReadWholeFile(plain))) {
    const size_t space = line.find(' ');
    expected += title_case.at(line.substr(0, space)) + "," +
                title_case.at(line.substr(space + 1)) + kDefaultLineEnd;
  }
  EXPECT_EQ(ReadWholeFile(title), expected);
}

TEST_F(CliTest, CheckReportsBothListsAndExitsOneWhenOneIsUnusable) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  EXPECT_EQ(Run(WithLists({"--check"})), kExitSuccess);
  // The surname report must open the output. The search below includes the line end before
  // FIRSTNAMES.TXT, so that heading must start a line of its own.
  EXPECT_EQ(out_.rfind("LASTNAMES.TXT in folder '" + lists_.path() + "'\n", 0), 0u) << out_;
  EXPECT_NE(out_.find("\nFIRSTNAMES.TXT in folder '"), std::string::npos) << out_;
  EXPECT_NE(out_.find("  lines read                      3\n"), std::string::npos) << out_;
  EXPECT_EQ(errors_, "");

  // Replaces the first-name list with one blank line. The file can still be read, so the verdict
  // is "holds no names"; the empty folder further down gives the other verdict, "cannot be read".
  lists_.Write("FIRSTNAMES.TXT", "\r\n");
  EXPECT_EQ(Run(WithLists({"--check"})), kExitNameListUnusable);
  EXPECT_NE(out_.find("usable                          no: it holds no names"), std::string::npos)
      << out_;
  ScratchFolder empty;
  EXPECT_EQ(Run({"--check", "--lists", empty.path()}), kExitNameListUnusable);
  EXPECT_NE(out_.find("no: it cannot be read: "), std::string::npos) << out_;
}

// Which lists --check reports on, in which order, and which of them decide
// its exit code: those the --sex reads, each report a blank line after the
// one before.
TEST_F(CliTest, CheckReportsTheListsOfTheSexAndThoseThereAndExitsByTheOnesItNeeds) {
  constexpr char kNoNames[] = "\r\n";
  struct Case {
    const char* what;
    const char* sex;
    const char* last_names;  // null: no such file
    const char* first_names;
    const char* female_first_names;
    std::vector<std::string> reported;
    int exit_code;
  };
  // A list the --sex needs is reported even when it is missing, and a fault in it makes the exit
  // code kExitNameListUnusable. A list it does not need is reported only if it is there, and its
  // faults leave the code alone: the empty female list passes for "male" and fails for "any".
  const Case cases[] = {
      {"men's names, no female list", "male", kGoodLastNames, kGoodFirstNames, nullptr,
       {"LASTNAMES.TXT", "FIRSTNAMES.TXT"}, kExitSuccess},
      {"men's names, a female list there too", "male", kGoodLastNames, kGoodFirstNames,
       kGoodFirstNames, {"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, kExitSuccess},
      {"women's names, no male list", "female", kGoodLastNames, nullptr, kGoodFirstNames,
       {"LASTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, kExitSuccess},
      {"women's names, no female list", "female", kGoodLastNames, kGoodFirstNames, nullptr,
       {"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, kExitNameListUnusable},
      {"either", "any", kGoodLastNames, kGoodFirstNames, kGoodFirstNames,
       {"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, kExitSuccess},
      {"surnames with no names", "male", kNoNames, kGoodFirstNames, nullptr,
       {"LASTNAMES.TXT", "FIRSTNAMES.TXT"}, kExitNameListUnusable},
      {"no surnames at all", "male", nullptr, kGoodFirstNames, nullptr,
       {"LASTNAMES.TXT", "FIRSTNAMES.TXT"}, kExitNameListUnusable},
      {"a female list with no names, for men's names", "male", kGoodLastNames, kGoodFirstNames,
       kNoNames, {"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, kExitSuccess},
      {"a female list with no names, for either", "any", kGoodLastNames, kGoodFirstNames, kNoNames,
       {"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, kExitNameListUnusable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder lists;
    if (c.last_names != nullptr) lists.Write("LASTNAMES.TXT", c.last_names);
    if (c.first_names != nullptr) lists.Write("FIRSTNAMES.TXT", c.first_names);
    if (c.female_first_names != nullptr) {
      lists.Write("FEMALEFIRSTNAMES.TXT", c.female_first_names);
    }
    EXPECT_EQ(Run({"--check", "--sex", c.sex, "--lists", lists.path()}), c.exit_code) << out_;
    std::vector<std::string> reported;
    size_t heading = 0;
    // Collects the report headings in order. The name is the text from 'heading' to " in folder",
    // so for the first report it is characters 0 to 12, "LASTNAMES.TXT". The search then moves
    // past the next blank line. A report that did not start right after one would bring other text
    // into the name and fail the comparison.
    while (true) {
      const size_t end = out_.find(" in folder '" + lists.path() + "'\n", heading);
      if (end == std::string::npos) break;
      reported.push_back(out_.substr(heading, end - heading));
      const size_t next = out_.find("\n\n", end);
      if (next == std::string::npos) break;
      heading = next + 2;
    }
    EXPECT_EQ(reported, c.reported) << out_;
    // Unusable lists are told of in the report on standard output, so errors_ stays empty even for
    // the rows that exit with a failure.
    EXPECT_EQ(errors_, "");
  }
}

// JSON Lines holds json's records, one a line, in every kind of run and
// with either line end; only the brackets and the commas between records
// are gone.
TEST_F(CliTest, JsonLinesHoldTheRecordsOfJsonOneALine) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  // The byte 0xCB is a capital E with diaeresis in Windows-1252, so the runs with --sex any can
  // also draw a name outside ASCII. With this list there are 4 first names x 3 surnames = 12 full
  // names, enough for the 10 unique ones asked for below.
  lists_.Write("FEMALEFIRSTNAMES.TXT", "MARY           2.629\r\nZO\xCB            1.073\r\n");
  const std::vector<std::vector<std::string>> runs = {
      {"--count", "40"},
      {"--count", "40", "--sex", "any", "--line-end", "crlf"},
      {"--count", "6", "--unique", "--case", "title"},
      {"--count", "10", "--unique", "--sex", "any", "--line-end", "lf"},
  };
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(testing::PrintToString(run));
    // Finds the line end the row asks for; asked[1] is the value after the option, read only when
    // the option was found. A new row must therefore always give --line-end a value.
    const auto asked = std::find(run.begin(), run.end(), "--line-end");
    const std::string line_end = asked == run.end() ? kDefaultLineEnd
                                 : asked[1] == "crlf" ? "\r\n"
                                                      : "\n";
    const std::string json_path = outputs_.PathOf("names.json");
    const std::string jsonl_path = outputs_.PathOf("names.jsonl");
    // Both formats must draw the same names in the same order, since the records of this file are
    // the expected content of the other.
    ASSERT_EQ(RunOnLists(With(run, {"--format", "json", "--output", json_path})), kExitSuccess)
        << errors_;
    ASSERT_EQ(RunOnLists(With(run, {"--format", "jsonl", "--output", jsonl_path})), kExitSuccess)
        << errors_;
    const std::string json = ReadWholeFile(json_path);
    std::string records;
    size_t start = json.find("  {");
    // Takes each record from the JSON without its two spaces of indent and without the comma after
    // it. With the indent at 2 and the brace at 38, the length is 38 + 1 - 2 - 2 = 35, which ends
    // on the brace. This relies on records that hold no nested object and names that hold no
    // closing brace.
    while (start != std::string::npos) {
      const size_t end = json.find('}', start);
      records += json.substr(start + 2, end + 1 - start - 2) + line_end;
      start = json.find("  {", end);
    }
    EXPECT_EQ(ReadWholeFile(jsonl_path), records);
    // Without this, JSON in some other layout could leave 'records' empty, and an empty JSON Lines
    // file would then pass.
    EXPECT_NE(records.find("{\"first\": "), std::string::npos);
  }
}

}  // namespace
}  // namespace ostrelle
