// ostrelle-cli's plain runs as a whole: parts, the thread count a test can
// set, and a progress that stays off where no person watches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/app/cli_main.h"
#include "cli/app/drawing_threads.h"
#include "cli/app/name_generation.h"
#include "cli/plain/plain_names.h"
#include "cli/shaping/run_progress.h"
#include "core/random_draws.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"
#include "tests/scoped_environment.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

class PlainRunsCliTest : public CliTest {
 protected:
  void SetUp() override {
    // More names than two, so that lines differ and a misplaced one shows.
    WriteLists(std::string(kGoodLastNames) + "WILLIAMS       0.699\r\nBROWN          0.621\r\n",
               std::string(kGoodFirstNames) + "ROBERT         3.143\r\nMICHAEL        2.629\r\n");
    lists_.Write("FEMALEFIRSTNAMES.TXT", "MARY           2.629\r\nLINDA          1.035\r\n");
  }

  // The bytes a run writes to a file, with these options and seed 7.
  std::string Written(std::vector<std::string> arguments) {
    const std::string path = outputs_.PathOf("names.out");
    arguments.insert(arguments.end(), {"--seed", "7", "--output", path});
    EXPECT_EQ(Run(WithLists(arguments)), kExitSuccess) << errors_;
    return ReadWholeFile(path);
  }
};

TEST_F(PlainRunsCliTest, PartsJoinedAreTheWholeRun) {
  struct Case {
    const char* count;
    int parts;
    const char* format;
  };
  const Case cases[] = {{"10", 3, "txt"}, {"20000", 4, "csv"}, {"5000", 3, "json"},
                        {"2", 5, "json"}, {"3", 7, "csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.count) + " " + c.format);
    const std::string whole = Written({"--count", c.count, "--format", c.format});
    std::string joined;
    for (int part = 1; part <= c.parts; ++part) {
      joined += Written({"--count", c.count, "--format", c.format, "--part",
                         std::to_string(part) + "/" + std::to_string(c.parts)});
    }
    EXPECT_EQ(joined, whole);
  }
}

TEST_F(PlainRunsCliTest, TheThreadVariableChangesNoByteAndABadOneIsRefused) {
  std::string all_threads;
  {
    ScopedEnvironment unset(kThreadsVariable, nullptr);
    all_threads = Written({"--count", "30000", "--sex", "any"});
  }
  // The bounds, and a count with a leading zero, are counts of threads too.
  for (const char* threads : {"1", "2", "7", "9", "01", "256"}) {
    SCOPED_TRACE(threads);
    ScopedEnvironment set(kThreadsVariable, threads);
    EXPECT_EQ(Written({"--count", "30000", "--sex", "any"}),
              all_threads);
  }
  std::vector<const char*> bad_values = {"0", "-1", "x", "2x", "1a", "257", " 2", "99999999999999999999"};
#ifndef _WIN32
  bad_values.push_back("");  // Windows takes an empty value as no variable
#endif
  for (const char* bad : bad_values) {
    SCOPED_TRACE(bad);
    ScopedEnvironment set(kThreadsVariable, bad);
    const std::string output = outputs_.Write("kept.txt", kExistingOutput);
    EXPECT_EQ(RunOnLists({"--output", output}), kExitBadArguments);
    EXPECT_EQ(errors_, std::string("ostrelle-cli: OSTRELLE_THREADS must be a whole number from 1 "
                                   "to 256, not '") + bad + "'\n");
    EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  }
}

TEST_F(PlainRunsCliTest, NoProgressWhereStandardErrorIsNoTerminal) {
  // The tests' standard error is a file or a pipe, never a terminal.
  ASSERT_FALSE(StandardErrorIsTerminal());
  const std::string path = outputs_.PathOf("names.txt");
  ASSERT_EQ(RunOnLists({"--count", "3000000", "--output", path}), kExitSuccess);
  EXPECT_EQ(errors_, "");
}

// Without --unique, the styled run is the plain run of the same sequence,
// byte for byte.
TEST(StyledRunTest, APlainStyleWritesThePlainRun) {
  const NameTable last = TableOf({{"SMITH", 3}, {"JONES", 2}, {"BROWN", 1}});
  const NameTable first = TableOf({{"JAMES", 2}, {"JOHN", 1}});
  NameStyle style;
  style.writing.format = OutputFormat::kCsv;
  MemoryOutputFile styled;
  ASSERT_TRUE(WriteStyledNamesTo(styled, 500, RandomSequence(1.0f), style, first, last).complete);
  PlainRun run;
  run.draws = RandomSequence(1.0f);
  run.count = 500;
  run.style = style.writing;
  MemoryOutputFile plain;
  ASSERT_TRUE(
      WritePlainNamesTo(plain, run, FirstNameTables{nullptr, &first}, last, nullptr).complete);
  EXPECT_EQ(styled.bytes(), plain.bytes());
  EXPECT_EQ(styled.bytes().rfind("first,last\r\n", 0), 0u) << styled.bytes().substr(0, 80);
}

TEST(UniqueRunProgressTest, AUniqueRunTellsItsProgressAsItsRecordsGoOut) {
  // 20,000 different full names, more than one buffer of records.
  std::vector<std::pair<std::string, int>> surnames;
  std::vector<std::pair<std::string, int>> first_names;
  for (int i = 0; i < 200; ++i) surnames.push_back({"SURNAME" + std::to_string(i), 1});
  for (int i = 0; i < 100; ++i) first_names.push_back({"FIRST" + std::to_string(i), 1});
  const NameTable last = TableOf(surnames);
  const NameTable first = TableOf(first_names);
  uint32_t now = 0;
  StringSink shown;
  RunProgress progress(shown, 20000, [&now] { return now += 600; });
  NameStyle style;
  style.unique = true;
  MemoryOutputFile file;
  ASSERT_TRUE(
      WriteStyledNamesTo(file, 20000, RandomSequence(1.0f), style, first, last, &progress)
          .complete);
  EXPECT_EQ(shown.str().rfind("\rostrelle-cli: ", 0), 0u) << shown.str();
  EXPECT_NE(shown.str().find(" of 20,000 names ("), std::string::npos) << shown.str();
  EXPECT_NE(shown.str().find(" names/s, "), std::string::npos) << shown.str();
}

}  // namespace
}  // namespace ostrelle
