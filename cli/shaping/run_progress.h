// The progress of a long run, shown on standard error
// when a person is there to read it: names written, names a second and the
// time left, on one line that is drawn over as the run goes on.

#ifndef OSTRELLE_CLI_SHAPING_RUN_PROGRESS_H_
#define OSTRELLE_CLI_SHAPING_RUN_PROGRESS_H_

#include <cstdint>
#include <functional>
#include <string>

#include "cli/shaping/text_sink.h"

namespace ostrelle {

// Whether a run shows its progress: when standard error is a terminal and
// --quiet was not given, wherever the names go (a file, a pipe, another
// terminal), except onto that same terminal, where the line would run into
// them (OutputFile::IsStandardErrorsTerminal says which terminal that is).
bool ShowsProgress(bool names_go_to_standard_errors_terminal, bool quiet,
                   bool standard_error_is_terminal);

// "ostrelle-cli: 12,345,678 of 100,000,000 names (12%), 24,691,356 names/s,
// 4 s left": `written` of `total` names after `milliseconds`. The time left
// is said from the speed so far, rounded up to the second.
std::string ProgressLine(int64_t written, int64_t total, uint32_t milliseconds);

// "ostrelle-cli: 100,000,000 names in 2.0 s, 50,000,000 names/s".
std::string FinishedLine(int64_t total, uint32_t milliseconds);

class RunProgress {
 public:
  // A run shows nothing until it has lasted this long: a quick run's
  // progress would only flicker.
  static constexpr uint32_t kQuietStartMilliseconds = 1000;
  // How often the line is drawn after that.
  static constexpr uint32_t kRedrawMilliseconds = 250;

  // Progress of a run of `total` names, written to `out`, timed by `clock`
  // (milliseconds that only count as differences, MillisecondTicks).
  RunProgress(TextSink& out, int64_t total, std::function<uint32_t()> clock);

  // After each piece of the output: `written` names of the total are out.
  void Update(int64_t written);
  // At the end: when the line was shown, it says the whole run's figures if
  // the run was `complete`, and the line is ended either way, so that what
  // comes next on the terminal starts on a line of its own.
  void Finish(bool complete);

 private:
  void Draw(const std::string& line);

  TextSink& out_;
  int64_t total_;
  std::function<uint32_t()> clock_;
  uint32_t start_;
  uint32_t last_drawn_ = 0;
  bool shown_ = false;
  size_t drawn_length_ = 0;  // of the line on the terminal, to blank what a shorter one leaves
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_RUN_PROGRESS_H_
