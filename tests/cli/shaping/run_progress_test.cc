/*
 * Checks when a run shows its progress, what the line says and how lines replace one another on a
 * terminal. ShowsProgress makes the decision, ProgressLine and FinishedLine turn counts and
 * milliseconds into text, and RunProgress joins that text with a clock handed to it as a function.
 * The tests move a FakeClock by hand instead of waiting, and time counts from the making of the
 * RunProgress, so the clock is moved after that.
 */
#include "cli/shaping/run_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

TEST(RunProgressTest, ShownOnATerminalUnlessTheNamesGoThereOrQuietIsGiven) {
  struct Case {
    bool names_on_that_terminal, quiet, terminal, shown;
  };
  // Just one row shows progress: a terminal that the names do not go to, without quiet.
  const Case cases[] = {
      {false, false, true, true},   {true, false, true, false},  {false, true, true, false},
      {false, false, false, false}, {true, true, true, false},   {false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.names_on_that_terminal) + std::to_string(c.quiet) +
                 std::to_string(c.terminal));
    EXPECT_EQ(ShowsProgress(c.names_on_that_terminal, c.quiet, c.terminal), c.shown);
  }
}

TEST(RunProgressTest, TheLineSaysNamesWrittenSpeedAndTimeLeft) {
  struct Case {
    int64_t written, total;
    uint32_t milliseconds;
    const char* line;
  };
  // Percentages and speeds are cut down, so 999 names in 2000 ms are 499 a second. Time left is
  // rounded up: with 125,001 names to go at 1,000 a second, 125.001 s are said as 2 min 06 s.
  // Without a name written or a millisecond passed there is no speed to reckon with, and the line
  // says "starting". A total of 0 counts as 100%.
  const Case cases[] = {
      {12345678, 100000000, 500,
       "ostrelle-cli: 12,345,678 of 100,000,000 names (12%), 24,691,356 names/s, 4 s left"},
      {50000000, 100000000, 1000,
       "ostrelle-cli: 50,000,000 of 100,000,000 names (50%), 50,000,000 names/s, 1 s left"},
      {1000, 121000, 1000, "ostrelle-cli: 1,000 of 121,000 names (0%), 1,000 names/s, 2 min 00 s left"},
      {1000, 126001, 1000, "ostrelle-cli: 1,000 of 126,001 names (0%), 1,000 names/s, 2 min 06 s left"},
      {1, 7201, 1000, "ostrelle-cli: 1 of 7,201 names (0%), 1 names/s, 2 h 00 min left"},
      // A minute and an hour are said in the larger unit from their first second.
      {1, 61, 1000, "ostrelle-cli: 1 of 61 names (1%), 1 names/s, 1 min 00 s left"},
      {1, 3601, 1000, "ostrelle-cli: 1 of 3,601 names (0%), 1 names/s, 1 h 00 min left"},
      {0, 0, 1000, "ostrelle-cli: 0 of 0 names (100%), starting"},
      {999, 999, 2000, "ostrelle-cli: 999 of 999 names (100%), 499 names/s, 0 s left"},
      {0, 5, 1500, "ostrelle-cli: 0 of 5 names (0%), starting"},
      {5, 10, 0, "ostrelle-cli: 5 of 10 names (50%), starting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ProgressLine(c.written, c.total, c.milliseconds), c.line);
  }
  EXPECT_EQ(FinishedLine(100000000, 2000), "ostrelle-cli: 100,000,000 names in 2.0 s, 50,000,000 names/s");
  // With no time passed there is nothing to divide by, so the speed is left out.
  EXPECT_EQ(FinishedLine(3, 0), "ostrelle-cli: 3 names in 0.0 s");
}

class FakeClock {
 public:
  uint32_t now = 4294967000u;  // near the wrap, which differences must survive
};

TEST(RunProgressTest, NothingForTheFirstSecondThenALineDrawnOverAtMostFourTimesASecond) {
  FakeClock clock;
  StringSink out;
  RunProgress progress(out, 1000, [&clock] { return clock.now; });
  // The clock starts 296 ms before 2^32, so this step wraps it round to 703, and the elapsed time
  // must still come out as 999 ms.
  clock.now += 999;
  progress.Update(100);
  EXPECT_EQ(out.str(), "");
  clock.now += 1;  // one second
  progress.Update(200);
  EXPECT_EQ(out.str(), "\rostrelle-cli: 200 of 1,000 names (20%), 200 names/s, 4 s left");
  // One millisecond short of the 250 that must lie between two lines, so this update leaves no
  // trace.
  clock.now += 249;
  progress.Update(300);
  EXPECT_EQ(out.str(), "\rostrelle-cli: 200 of 1,000 names (20%), 200 names/s, 4 s left");
  // Now 1,250 ms have passed since the start, and 1,000 names make 800 a second.
  clock.now += 1;
  progress.Update(1000);
  const std::string second = "\rostrelle-cli: 1,000 of 1,000 names (100%), 800 names/s, 0 s left";
  EXPECT_EQ(out.str(), "\rostrelle-cli: 200 of 1,000 names (20%), 200 names/s, 4 s left" + second);
  progress.Finish(/*complete=*/true);
  // The shorter closing line blanks what the longer one before it left.
  const std::string finished = "\rostrelle-cli: 1,000 names in 1.2 s, 800 names/s";
  EXPECT_EQ(out.str(), "\rostrelle-cli: 200 of 1,000 names (20%), 200 names/s, 4 s left" + second +
                           finished + std::string(second.size() - finished.size(), ' ') + "\n");
}

TEST(RunProgressTest, AQuickRunOrAFailedOneShowsNoClosingFigures) {
  FakeClock clock;
  StringSink quick;
  RunProgress quick_progress(quick, 10, [&clock] { return clock.now; });
  quick_progress.Update(10);
  // No line was ever drawn, so there is none to close, even though the run is complete.
  quick_progress.Finish(/*complete=*/true);
  EXPECT_EQ(quick.str(), "");

  StringSink failed;
  RunProgress failed_progress(failed, 10, [&clock] { return clock.now; });
  clock.now += 1500;
  failed_progress.Update(5);
  // A failed run gets only the line end, which leaves its last figures standing and the cursor on
  // a fresh line.
  failed_progress.Finish(/*complete=*/false);
  EXPECT_EQ(failed.str(), "\rostrelle-cli: 5 of 10 names (50%), 3 names/s, 2 s left\n");
}

}  // namespace
}  // namespace ostrelle
