#include "ui/run_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {

namespace {

NameListLoad LoadResult(bool opened, const std::string& failure, int32_t names) {
  NameListLoad load;
  load.opened = opened;
  load.open_failure = failure;
  load.names_stored = names;
  return load;
}

// A list that opened and gave names before a read failed.
NameListLoad ReadFailedMidway() {
  NameListLoad load = LoadResult(true, "", 5);
  load.read_failure = "The device is not ready.";
  return load;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ClosingMessageTest, SuccessIsTheFinishedTextFollowedDirectlyByThePath) {
  WriteReport report;
  report.created = true;
  report.complete = true;
  EXPECT_EQ(ClosingMessage("C:\\out\\names.TXT", report),
            " Finished creating the file C:\\out\\names.TXT");
}

TEST(ClosingMessageTest, FailureNamesThePathTheFailureAndTheReason) {
  const struct {
    bool created;
    bool complete;
  } cases[] = {{false, false}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "created " << c.created);
    WriteReport report;
    report.created = c.created;
    report.complete = c.complete;
    report.failure = "Access denied.";
    const std::string text = ClosingMessage("C:\\out\\names.TXT", report);
    EXPECT_FALSE(Contains(text, "Finished")) << text;
    EXPECT_TRUE(Contains(text, "C:\\out\\names.TXT")) << text;
    EXPECT_TRUE(Contains(text, "could not be written")) << text;
    EXPECT_TRUE(Contains(text, "Access denied.")) << text;
  }
}

TEST(NameListProblemTest, ListsWithoutNamesAreUnusable) {
  const struct {
    const char* what;
    NameListLoad load;
    bool usable;
    const char* problem;
  } cases[] = {
      {"missing", LoadResult(false, "File not found.", 0), false,
       "could not be read (File not found.)"},
      {"empty", LoadResult(true, "", 0), false, "holds no names"},
      {"one name", LoadResult(true, "", 1), true, ""},
      {"a read failed midway", ReadFailedMidway(), false,
       "could not be read to its end (The device is not ready.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problem = FindNameListProblem("LASTNAMES.TXT", c.load);
    ASSERT_EQ(problem.has_value(), !c.usable);
    if (!problem) continue;
    EXPECT_EQ(problem->file_name, "LASTNAMES.TXT");
    EXPECT_EQ(problem->problem, c.problem);
  }
}

TEST(NameListProblemTest, MessageNamesEveryUnusableListAndTheFolder) {
  const std::string one = UnusableNameListsMessage(
      {{"LASTNAMES.TXT", "could not be read (File not found.)"}}, "C:\\lists");
  EXPECT_TRUE(Contains(one, "LASTNAMES.TXT could not be read (File not found.)")) << one;
  EXPECT_FALSE(Contains(one, "FIRSTNAMES.TXT")) << one;
  EXPECT_TRUE(Contains(one, "C:\\lists")) << one;

  const std::string both = UnusableNameListsMessage(
      {{"LASTNAMES.TXT", "holds no names"}, {"FIRSTNAMES.TXT", "holds no names"}}, "D:\\x");
  EXPECT_TRUE(Contains(both, "LASTNAMES.TXT holds no names")) << both;
  EXPECT_TRUE(Contains(both, "FIRSTNAMES.TXT holds no names")) << both;
  EXPECT_TRUE(Contains(both, "D:\\x")) << both;
}

}  // namespace
}  // namespace ostrelle
