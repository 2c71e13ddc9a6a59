// The fixture every test of ostrelle-cli as a whole shares: good lists in a
// scratch folder, a scratch folder for outputs, runs through CliMain with
// what they print kept, and checks that a refused run said why and lost
// nothing.

#ifndef OSTRELLE_TESTS_CLI_TEST_H_
#define OSTRELLE_TESTS_CLI_TEST_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/app/cli_main.h"
#include "core/line_end.h"
#include "tests/test_files.h"

namespace ostrelle {

// Two names in each list: 4 full names.
inline constexpr char kGoodLastNames[] = "SMITH          1.006\r\nJOHNSON        0.810\r\n";
inline constexpr char kGoodFirstNames[] = "JAMES          3.318\r\nJOHN           3.271\r\n";
inline constexpr char kExistingOutput[] = "an earlier run's names\r\nthat must survive\r\n";

// The line end of a run that does not choose one: the system's.
inline const std::string kDefaultLineEnd(LineEndText(kSystemLineEnd));

// The options that write the Windows program's bytes: the lists' own bytes,
// and CR LF.
inline const std::vector<std::string> kProgramBytes = {"--encoding", "windows-1252", "--line-end",
                                                       "crlf"};

// `arguments` followed by `more`.
inline std::vector<std::string> With(std::vector<std::string> arguments,
                                     const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The lines of `text`, each ended by kDefaultLineEnd; a last line without
// one is kept with "(no line end)" after it, so that a comparison shows it.
inline std::vector<std::string> DefaultLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(kDefaultLineEnd, start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "(no line end)");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + kDefaultLineEnd.size();
  }
  return lines;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteLists(kGoodLastNames, kGoodFirstNames); }

  // Runs with exactly these arguments.
  int Run(const std::vector<std::string>& arguments) {
    StringSink out;
    StringSink errors;
    const int exit_code = CliMain(arguments, out, errors);
    out_ = out.str();
    errors_ = errors.str();
    return exit_code;
  }
  // Runs on the fixture's lists with seed 1.
  int RunOnLists(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--seed", "1"});
    return Run(WithLists(std::move(arguments)));
  }
  std::vector<std::string> WithLists(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), {"--lists", lists_.path()});
    return arguments;
  }
  void WriteLists(const std::string& last_names, const std::string& first_names) {
    lists_.Write("LASTNAMES.TXT", last_names);
    lists_.Write("FIRSTNAMES.TXT", first_names);
  }

  // The run must fail with exit code 3 and the system's reason.
  void ExpectOutputRefused(const std::string& path) {
    EXPECT_EQ(RunOnLists({"--count", "5", "--output", path}), kExitOutputFailed);
    const std::string message = "ostrelle-cli: could not create '" + path + "': ";
    EXPECT_EQ(errors_.rfind(message, 0), 0u) << errors_;
    EXPECT_GT(errors_.size(), message.size() + 1) << "the system's reason is missing";
  }
  // The run must fail with exit code 1, name the list and its folder with the
  // system's reason, and leave an existing output as it was.
  void ExpectListRefused(const std::string& list_name) {
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    EXPECT_EQ(RunOnLists({"--output", output}), kExitNameListUnusable);
    const std::string message = "ostrelle-cli: cannot read the name list " + list_name +
                                " in folder '" + lists_.path() + "': ";
    EXPECT_EQ(errors_.rfind(message, 0), 0u) << errors_;
    EXPECT_GT(errors_.size(), message.size() + 1) << "the system's reason is missing";
    EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  }

  ScratchFolder lists_;
  ScratchFolder outputs_;
  std::string out_;
  std::string errors_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_CLI_TEST_H_
