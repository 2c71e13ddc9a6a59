/*
 * Runs the command through the fixture's Run and judges it from the outside, by the exit code, the
 * two captured texts and the bytes of the output file. The name lists go into a folder, the
 * arguments name that folder, and the run is then compared with what those lists can give. errors_
 * and out_ are read straight after the Run they belong to, since the next Run brings its own
 * texts. The refusal tests look at the output file as well as the message, because a refused run
 * must leave no file behind and must not change an old one.
 */
#include "cli/cli_run.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// Two first names and two surnames can give four full names, so the test checks that each line is
// one of them and leaves the order to the seed. Replaying the seed then pins the order without
// writing it down here.
TEST_F(CliTest, WritesTheCountOfNamesToTheOutputFile) {
  const std::string path = outputs_.PathOf("names.txt");
  ASSERT_EQ(Run(WithLists({"--count", "7", "--output", path, "--seed", "100"})), kExitSuccess)
      << errors_;
  EXPECT_EQ(errors_, "");
  const std::string bytes = ReadWholeFile(path);
  std::istringstream lines(bytes);
  int count = 0;
  // getline takes away the LF only. The CR stays at the end of the line and is part of the
  // comparison, so a line that ends in a bare LF fails.
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(line == "JAMES SMITH\r" || line == "JAMES JOHNSON\r" || line == "JOHN SMITH\r" ||
                line == "JOHN JOHNSON\r")
        << line;
  }
  EXPECT_EQ(count, 7);

  // The second run writes to a path of its own, so the comparison is between two written files and
  // not between a file and itself.
  const std::string again = outputs_.PathOf("again.txt");
  ASSERT_EQ(Run(WithLists({"--count", "7", "--output", again, "--seed", "100"})), kExitSuccess);
  EXPECT_EQ(ReadWholeFile(again), bytes) << "the same seed must give the same names";
}

TEST_F(CliTest, UnusableNameListsAreNamedWithTheirFolderAndNothingIsWritten) {
  struct Case {
    const char* what;
    // Null and "" are different cases: null leaves the file out, "" makes a file with nothing in
    // it. The first must be told as unreadable, the second as an unusable list.
    const char* last_names;  // null: no file
    const char* first_names;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no surname list", nullptr, kGoodFirstNames, {"cannot read the name list LASTNAMES.TXT"}},
      {"no lists at all", nullptr, nullptr,
       {"cannot read the name list LASTNAMES.TXT", "cannot read the name list FIRSTNAMES.TXT"}},
      {"an empty first-name list", kGoodLastNames, "", {"the name list FIRSTNAMES.TXT"}},
      {"blank names only", "\r\n   \r\n", kGoodFirstNames, {"LASTNAMES.TXT", "holds no names"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the lists of one case from serving the next, which matters
    // for the cases that leave a file out.
    ScratchFolder folder;
    if (c.last_names != nullptr) folder.Write("LASTNAMES.TXT", c.last_names);
    if (c.first_names != nullptr) folder.Write("FIRSTNAMES.TXT", c.first_names);
    const std::string path = outputs_.PathOf("unwritten.txt");
    EXPECT_EQ(Run({"--lists", folder.path(), "--output", path}), kExitNameListUnusable);
    // With both lists missing there are two messages to find: the run must report the first-name
    // list too and not stop at the surname list.
    for (const std::string& message : c.messages) {
      EXPECT_NE(errors_.find(message), std::string::npos) << errors_;
    }
    EXPECT_NE(errors_.find("in folder '" + folder.path() + "'"), std::string::npos) << errors_;
    // rfind with position 0 can match only at the start of the text, so this asks whether the text
    // starts with the program's name.
    EXPECT_EQ(errors_.rfind("ostrelle-cli: ", 0), 0u) << errors_;
    EXPECT_FALSE(FileExists(path));
  }
}

TEST_F(CliTest, BadArgumentsShowTheProblemAndTheUsage) {
  const std::string path = outputs_.PathOf("unwritten.txt");
  EXPECT_EQ(Run(WithLists({"--count", "none", "--output", path})), kExitBadArguments);
  EXPECT_EQ(errors_.rfind("ostrelle-cli: --count needs a number, not 'none'\n", 0), 0u) << errors_;
  EXPECT_NE(errors_.find("usage: ostrelle-cli"), std::string::npos);
  EXPECT_FALSE(FileExists(path));
}

TEST_F(CliTest, AnOutputThatCannotBeCreatedIsReported) {
  // PathOf is given a folder that the test does not create, so the output file cannot be opened
  // there.
  const std::string path = outputs_.PathOf("missing folder/names.txt");
  EXPECT_EQ(Run(WithLists({"--output", path})), kExitOutputFailed);
  EXPECT_EQ(errors_.rfind("ostrelle-cli: could not create '" + path + "': ", 0), 0u) << errors_;
  // The right side is the message with nothing between the colon and the line end. A longer text
  // means that a reason for the failure follows the path.
  EXPECT_GT(errors_.size(), std::string("ostrelle-cli: could not create '" + path + "': \n").size());
}

TEST_F(CliTest, AnExistingOutputKeepsItsBytesWhenTheListsAreUnusable) {
  // An empty surname list makes the run fail while the output path is good, so the old bytes
  // survive only if the output is left alone until the lists have proved usable.
  WriteLists("", kGoodFirstNames);
  const std::string path = outputs_.Write("names.txt", "keep me\r\n");
  EXPECT_EQ(Run(WithLists({"--output", path})), kExitNameListUnusable);
  EXPECT_EQ(ReadWholeFile(path), "keep me\r\n");
}

TEST_F(CliTest, HelpAndVersion) {
  EXPECT_EQ(Run({"--help"}), kExitSuccess);
  EXPECT_EQ(out_.rfind("usage: ostrelle-cli", 0), 0u);
  EXPECT_EQ(Run({"--version"}), kExitSuccess);
  // A match at position 0 also shows that out_ no longer begins with the usage text of the run
  // before.
  EXPECT_EQ(out_.rfind("ostrelle-cli ", 0), 0u);
  EXPECT_EQ(errors_, "");
}

// Lists of 2 first names and 3 surnames: 6 full names.
const char kThreeLastNames[] =
    "SMITH          1.006\r\nJOHNSON        0.810\r\nWILLIAMS       0.699\r\n";

// The count of 6 is exactly the limit of 2 x 3 full names, the hardest count that can still be
// met; 7 is the first that cannot.
TEST_F(CliTest, UniqueGivesEveryFullNameOnceUpToTheLimitAndRefusesMore) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  const std::string path = outputs_.PathOf("names.txt");
  ASSERT_EQ(Run(WithLists({"--unique", "--count", "6", "--output", path, "--seed", "9"})),
            kExitSuccess)
      << errors_;
  std::istringstream lines(ReadWholeFile(path));
  std::set<std::string> names;
  // The set drops repeats, so if one of the six lines repeated a name, another name would be
  // missing from the set.
  for (std::string line; std::getline(lines, line);) names.insert(line);
  EXPECT_EQ(names, (std::set<std::string>{"JAMES SMITH\r", "JAMES JOHNSON\r", "JAMES WILLIAMS\r",
                                          "JOHN SMITH\r", "JOHN JOHNSON\r", "JOHN WILLIAMS\r"}));

  const std::string refused = outputs_.Write("refused.txt", "keep me\r\n");
  EXPECT_EQ(Run(WithLists({"--unique", "--count", "7", "--output", refused})), kExitBadArguments);
  EXPECT_EQ(errors_,
            "ostrelle-cli: --unique: the lists can give 6 different full names (2 first names x 3 "
            "surnames), fewer than the 7 asked for\n");
  EXPECT_EQ(ReadWholeFile(refused), "keep me\r\n") << "a refused run must not touch the output";
}

// All three runs share seed and count, so they must draw the same 50 names and may differ only in
// how these are written. The plain file therefore serves to work out the expected CSV text.
TEST_F(CliTest, CapitalsAndFormatsDrawTheNamesOfAPlainRun) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  const std::string plain = outputs_.PathOf("plain.txt");
  const std::string upper = outputs_.PathOf("upper.txt");
  const std::string title = outputs_.PathOf("title.csv");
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
  std::string expected = "first,last\r\n";
  std::istringstream lines(ReadWholeFile(plain));
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    const size_t end = line.size() - 1;  // before the CR
    // For "JAMES SMITH" with its CR the size is 12, the space is at 5 and end is 11, so the
    // surname is the 11 - 5 - 1 = 5 characters from index 6. A name outside the map makes at
    // throw.
    expected += title_case.at(line.substr(0, space)) + "," +
                title_case.at(line.substr(space + 1, end - space - 1)) + "\r\n";
  }
  EXPECT_EQ(ReadWholeFile(title), expected);
}

TEST_F(CliTest, CheckReportsBothListsAndExitsOneWhenOneIsUnusable) {
  WriteLists(kThreeLastNames, kGoodFirstNames);
  EXPECT_EQ(Run(WithLists({"--check"})), kExitSuccess);
  EXPECT_EQ(out_.rfind("LASTNAMES.TXT in folder '" + lists_.path() + "'\n", 0), 0u) << out_;
  EXPECT_NE(out_.find("\nFIRSTNAMES.TXT in folder '"), std::string::npos) << out_;
  // The surname list has three lines. The spaces are part of the match, so a change to the
  // report's columns has to be made here too.
  EXPECT_NE(out_.find("  lines read                      3\n"), std::string::npos) << out_;
  EXPECT_EQ(errors_, "");

  // A list with one blank line can be read but holds no names, while the empty folder below has no
  // file to read. The report must tell these two reasons apart.
  lists_.Write("FIRSTNAMES.TXT", "\r\n");
  EXPECT_EQ(Run(WithLists({"--check"})), kExitNameListUnusable);
  EXPECT_NE(out_.find("usable                          no: it holds no names"), std::string::npos)
      << out_;
  ScratchFolder empty;
  EXPECT_EQ(Run({"--check", "--lists", empty.path()}), kExitNameListUnusable);
  EXPECT_NE(out_.find("no: it cannot be read: "), std::string::npos) << out_;
}

}  // namespace
}  // namespace ostrelle
