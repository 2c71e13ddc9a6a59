/*
 * Checks the texts shown to the user when a run ends or cannot start for want of names. One group
 * fills a WriteReport by hand and reads the closing message; the other passes lists of unusable
 * name files with their folder. Apart from the success text, which must match exactly, the tests
 * look for fragments, so the wording around them may change freely.
 */
#include "ui/run_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {

namespace {

// Gives only true or false, which is why the callers stream the whole text into the failure
// output.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The leading space is part of the expected text, and the path follows with no quotes and no
// closing full stop.
TEST(ClosingMessageTest, SuccessIsTheFinishedTextFollowedDirectlyByThePath) {
  WriteReport report;
  report.created = true;
  report.complete = true;
  EXPECT_EQ(ClosingMessage("C:\\out\\names.TXT", report),
            " Finished creating the file C:\\out\\names.TXT");
}

// A file that was created but not completed is a failure just like one never created, so the
// message must not say "Finished" in either case.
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

// The expected fragments include the line breaks on both sides, so each problem must stand on a
// line of its own. A list without names has an empty reason and must show no empty parentheses.
TEST(NameListProblemTest, EachProblemIsWordedAfterTheListsNameWithTheSystemsReason) {
  const struct {
    const char* what;
    UnusableNameList list;
    const char* line;
  } cases[] = {
      {"missing", {"LASTNAMES.TXT", NameListProblem::kCannotOpen, "File not found."},
       "\r\nLASTNAMES.TXT could not be read (File not found.)\r\n"},
      {"a read failed midway",
       {"FIRSTNAMES.TXT", NameListProblem::kReadFailedMidway, "The device is not ready."},
       "\r\nFIRSTNAMES.TXT could not be read to its end (The device is not ready.)\r\n"},
      {"empty", {"LASTNAMES.TXT", NameListProblem::kHoldsNoNames, ""},
       "\r\nLASTNAMES.TXT holds no names\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = UnusableNameListsMessage({c.list}, "C:\\lists");
    EXPECT_TRUE(Contains(text, c.line)) << text;
  }
}

TEST(NameListProblemTest, MessageNamesEveryUnusableListAndTheFolder) {
  const std::string one = UnusableNameListsMessage(
      {{"LASTNAMES.TXT", NameListProblem::kCannotOpen, "File not found."}}, "C:\\lists");
  EXPECT_TRUE(Contains(one, "LASTNAMES.TXT could not be read (File not found.)")) << one;
  // A list that was not passed in must not be mentioned, or the user would look for a fault in a
  // usable file.
  EXPECT_FALSE(Contains(one, "FIRSTNAMES.TXT")) << one;
  EXPECT_TRUE(Contains(one, "C:\\lists")) << one;

  const std::string both = UnusableNameListsMessage(
      {{"LASTNAMES.TXT", NameListProblem::kHoldsNoNames, ""},
       {"FIRSTNAMES.TXT", NameListProblem::kHoldsNoNames, ""}},
      "D:\\x");
  EXPECT_TRUE(Contains(both, "LASTNAMES.TXT holds no names")) << both;
  EXPECT_TRUE(Contains(both, "FIRSTNAMES.TXT holds no names")) << both;
  EXPECT_TRUE(Contains(both, "D:\\x")) << both;
}

}  // namespace
}  // namespace ostrelle
