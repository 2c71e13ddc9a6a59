#include "cli/cli_run.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_files.h"

namespace ostrelle {
namespace {

const char kLastNames[] = "SMITH          1.006\r\nJOHNSON        0.810\r\n";
const char kFirstNames[] = "JAMES          3.318\r\nJOHN           3.271\r\n";

class CliRunTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> arguments) {
    std::ostringstream out;
    std::ostringstream errors;
    const int exit_code = CliMain(arguments, out, errors);
    out_ = out.str();
    errors_ = errors.str();
    return exit_code;
  }
  std::vector<std::string> WithLists(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), {"--lists", lists_.path()});
    return arguments;
  }
  void WriteLists(const std::string& last_names, const std::string& first_names) {
    lists_.Write("LASTNAMES.TXT", last_names);
    lists_.Write("FIRSTNAMES.TXT", first_names);
  }

  ScratchFolder lists_;
  ScratchFolder output_folder_;
  std::string out_;
  std::string errors_;
};

TEST_F(CliRunTest, WritesTheCountOfNamesToTheOutputFile) {
  WriteLists(kLastNames, kFirstNames);
  const std::string path = output_folder_.PathOf("names.txt");
  ASSERT_EQ(Run(WithLists({"--count", "7", "--output", path, "--seed", "100"})), kExitWritten)
      << errors_;
  EXPECT_EQ(errors_, "");
  const std::string bytes = ReadWholeFile(path);
  std::istringstream lines(bytes);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(line == "JAMES SMITH\r" || line == "JAMES JOHNSON\r" || line == "JOHN SMITH\r" ||
                line == "JOHN JOHNSON\r")
        << line;
  }
  EXPECT_EQ(count, 7);

  const std::string again = output_folder_.PathOf("again.txt");
  ASSERT_EQ(Run(WithLists({"--count", "7", "--output", again, "--seed", "100"})), kExitWritten);
  EXPECT_EQ(ReadWholeFile(again), bytes) << "the same seed must give the same names";
}

TEST_F(CliRunTest, UnusableNameListsAreNamedWithTheirFolderAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* last_names;  // null: no file
    const char* first_names;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no surname list", nullptr, kFirstNames, {"cannot read the name list LASTNAMES.TXT"}},
      {"no lists at all", nullptr, nullptr,
       {"cannot read the name list LASTNAMES.TXT", "cannot read the name list FIRSTNAMES.TXT"}},
      {"an empty first-name list", kLastNames, "", {"the name list FIRSTNAMES.TXT"}},
      {"blank names only", "\r\n   \r\n", kFirstNames, {"LASTNAMES.TXT", "holds no names"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    if (c.last_names != nullptr) folder.Write("LASTNAMES.TXT", c.last_names);
    if (c.first_names != nullptr) folder.Write("FIRSTNAMES.TXT", c.first_names);
    const std::string path = output_folder_.PathOf("unwritten.txt");
    EXPECT_EQ(Run({"--lists", folder.path(), "--output", path}), kExitNameListUnusable);
    for (const std::string& message : c.messages) {
      EXPECT_NE(errors_.find(message), std::string::npos) << errors_;
    }
    EXPECT_NE(errors_.find("in folder '" + folder.path() + "'"), std::string::npos) << errors_;
    EXPECT_EQ(errors_.rfind("ostrelle-cli: ", 0), 0u) << errors_;
    EXPECT_FALSE(FileExists(path));
  }
}

TEST_F(CliRunTest, BadArgumentsShowTheProblemAndTheUsage) {
  WriteLists(kLastNames, kFirstNames);
  const std::string path = output_folder_.PathOf("unwritten.txt");
  EXPECT_EQ(Run(WithLists({"--count", "none", "--output", path})), kExitBadArguments);
  EXPECT_EQ(errors_.rfind("ostrelle-cli: --count needs a number, not 'none'\n", 0), 0u) << errors_;
  EXPECT_NE(errors_.find("usage: ostrelle-cli"), std::string::npos);
  EXPECT_FALSE(FileExists(path));
}

TEST_F(CliRunTest, AnOutputThatCannotBeCreatedIsReported) {
  WriteLists(kLastNames, kFirstNames);
  const std::string path = output_folder_.PathOf("missing folder/names.txt");
  EXPECT_EQ(Run(WithLists({"--output", path})), kExitOutputFailed);
  EXPECT_EQ(errors_.rfind("ostrelle-cli: could not create '" + path + "': ", 0), 0u) << errors_;
  EXPECT_GT(errors_.size(), std::string("ostrelle-cli: could not create '" + path + "': \n").size());
}

TEST_F(CliRunTest, AnExistingOutputKeepsItsBytesWhenTheListsAreUnusable) {
  WriteLists("", kFirstNames);
  const std::string path = output_folder_.Write("names.txt", "keep me\r\n");
  EXPECT_EQ(Run(WithLists({"--output", path})), kExitNameListUnusable);
  EXPECT_EQ(ReadWholeFile(path), "keep me\r\n");
}

TEST_F(CliRunTest, HelpAndVersion) {
  EXPECT_EQ(Run({"--help"}), kExitWritten);
  EXPECT_EQ(out_.rfind("usage: ostrelle-cli", 0), 0u);
  EXPECT_EQ(Run({"--version"}), kExitWritten);
  EXPECT_EQ(out_.rfind("ostrelle-cli ", 0), 0u);
  EXPECT_EQ(errors_, "");
}

// Lists of 2 first names and 3 surnames: 6 full names.
const char kThreeLastNames[] =
    "SMITH          1.006\r\nJOHNSON        0.810\r\nWILLIAMS       0.699\r\n";

TEST_F(CliRunTest, UniqueGivesEveryFullNameOnceUpToTheLimitAndRefusesMore) {
  WriteLists(kThreeLastNames, kFirstNames);
  const std::string path = output_folder_.PathOf("names.txt");
  ASSERT_EQ(Run(WithLists({"--unique", "--count", "6", "--output", path, "--seed", "9"})),
            kExitWritten)
      << errors_;
  std::istringstream lines(ReadWholeFile(path));
  std::set<std::string> names;
  for (std::string line; std::getline(lines, line);) names.insert(line);
  EXPECT_EQ(names, (std::set<std::string>{"JAMES SMITH\r", "JAMES JOHNSON\r", "JAMES WILLIAMS\r",
                                          "JOHN SMITH\r", "JOHN JOHNSON\r", "JOHN WILLIAMS\r"}));

  const std::string refused = output_folder_.Write("refused.txt", "keep me\r\n");
  EXPECT_EQ(Run(WithLists({"--unique", "--count", "7", "--output", refused})), kExitBadArguments);
  EXPECT_EQ(errors_,
            "ostrelle-cli: --unique: the lists can give 6 different full names (2 first names x 3 "
            "surnames), fewer than the 7 asked for\n");
  EXPECT_EQ(ReadWholeFile(refused), "keep me\r\n") << "a refused run must not touch the output";
}

TEST_F(CliRunTest, CapitalsAndFormatsDrawTheNamesOfAPlainRun) {
  WriteLists(kThreeLastNames, kFirstNames);
  const std::string plain = output_folder_.PathOf("plain.txt");
  const std::string upper = output_folder_.PathOf("upper.txt");
  const std::string title = output_folder_.PathOf("title.csv");
  ASSERT_EQ(Run(WithLists({"--count", "50", "--seed", "3", "--output", plain})), kExitWritten);
  ASSERT_EQ(Run(WithLists({"--count", "50", "--seed", "3", "--output", upper, "--case", "upper"})),
            kExitWritten);
  ASSERT_EQ(Run(WithLists({"--count", "50", "--seed", "3", "--output", title, "--case", "title",
                           "--format", "csv"})),
            kExitWritten);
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
    expected += title_case.at(line.substr(0, space)) + "," +
                title_case.at(line.substr(space + 1, end - space - 1)) + "\r\n";
  }
  EXPECT_EQ(ReadWholeFile(title), expected);
}

TEST_F(CliRunTest, CheckReportsBothListsAndExitsOneWhenOneIsUnusable) {
  WriteLists(kThreeLastNames, kFirstNames);
  EXPECT_EQ(Run(WithLists({"--check"})), kExitWritten);
  EXPECT_EQ(out_.rfind("LASTNAMES.TXT in folder '" + lists_.path() + "'\n", 0), 0u) << out_;
  EXPECT_NE(out_.find("\nFIRSTNAMES.TXT in folder '"), std::string::npos) << out_;
  EXPECT_NE(out_.find("  lines read                      3\n"), std::string::npos) << out_;
  EXPECT_EQ(errors_, "");

  lists_.Write("FIRSTNAMES.TXT", "\r\n");
  EXPECT_EQ(Run(WithLists({"--check"})), kExitNameListUnusable);
  EXPECT_NE(out_.find("usable                          no: it holds no names"), std::string::npos)
      << out_;
  ScratchFolder empty;
  EXPECT_EQ(Run({"--check", "--lists", empty.path()}), kExitNameListUnusable);
  EXPECT_NE(out_.find("no: it cannot be read: "), std::string::npos) << out_;
}

TEST(PathInFolderTest, JoinsWithOneSeparator) {
  EXPECT_EQ(PathInFolder(".", "A.TXT"), "./A.TXT");
  EXPECT_EQ(PathInFolder("lists/", "A.TXT"), "lists/A.TXT");
  EXPECT_EQ(PathInFolder("C:\\lists\\", "A.TXT"), "C:\\lists\\A.TXT");
  EXPECT_EQ(PathInFolder("C:", "A.TXT"), "C:A.TXT");
}

}  // namespace
}  // namespace ostrelle
