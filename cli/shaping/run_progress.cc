/*
 * Builds the text of a run's progress line and decides when to draw it over the last one. Update
 * measures the time since construction and, once enough has passed, hands a fresh ProgressLine to
 * Draw. Draw remembers that a line is shown and how long it is, which later updates and Finish go
 * by. Update is to be called as output goes out, Finish once after it.
 */
#include "cli/shaping/run_progress.h"

#include <cstdio>
#include <utility>

namespace ostrelle {
namespace {

// 12345678 as "12,345,678".
std::string WithThousands(int64_t number) {
  // A comma goes before a digit when the digits left, itself included, are a multiple of three: in
  // 12345678 before the 3 (six left) and the 6 (three left).
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// "45 s", "2 min 05 s", "3 h 07 min".
std::string Duration(int64_t seconds) {
  char text[64];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(seconds));
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  } else {
    // Minutes past the hour: 11,220 s is 187 min, and 187 % 60 gives the 7 of "3 h 07 min".
    std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60));
  }
  return text;
}

// Names a second; 0 before any time has passed.
double NamesPerSecond(int64_t names, uint32_t milliseconds) {
  return milliseconds == 0 ? 0 : static_cast<double>(names) * 1000.0 / milliseconds;
}

}  // namespace

bool ShowsProgress(bool names_go_to_standard_errors_terminal, bool quiet,
                   bool standard_error_is_terminal) {
  return standard_error_is_terminal && !quiet && !names_go_to_standard_errors_terminal;
}

std::string ProgressLine(int64_t written, int64_t total, uint32_t milliseconds) {
  const double speed = NamesPerSecond(written, milliseconds);
  std::string line = "ostrelle-cli: " + WithThousands(written) + " of " + WithThousands(total) +
                     " names (" +
                     std::to_string(total == 0 ? 100 : static_cast<int>(static_cast<double>(written) * 100.0 /
                                                                         static_cast<double>(total))) +
                     "%), ";
  // Also keeps the division below from a speed of zero, as when no name is written yet.
  if (speed < 1) return line + "starting";
  const double seconds_left = static_cast<double>(total - written) / speed;
  const auto whole_seconds_left = static_cast<int64_t>(seconds_left);
  // 87,654,322 names left at 24,691,356 a second is 3.55 s, shown as 4 s.
  const bool part_second = seconds_left > static_cast<double>(whole_seconds_left);
  return line + WithThousands(static_cast<int64_t>(speed)) + " names/s, " +
         Duration(whole_seconds_left + (part_second ? 1 : 0)) + " left";
}

std::string FinishedLine(int64_t total, uint32_t milliseconds) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", milliseconds / 1000.0);
  std::string line = "ostrelle-cli: " + WithThousands(total) + " names in " + seconds;
  if (milliseconds == 0) return line;
  return line + ", " + WithThousands(static_cast<int64_t>(NamesPerSecond(total, milliseconds))) +
         " names/s";
}

// start_ reads the member clock_, since the parameter has been moved from; clock_ must stay
// declared before start_.
RunProgress::RunProgress(TextSink& out, int64_t total, std::function<uint32_t()> clock)
    : out_(out), total_(total), clock_(std::move(clock)), start_(clock_()) {}

void RunProgress::Update(int64_t written) {
  const uint32_t now = clock_();
  // Unsigned subtraction stays right when the clock wraps past its largest value.
  const uint32_t elapsed = now - start_;
  if (elapsed < kQuietStartMilliseconds) return;
  if (shown_ && now - last_drawn_ < kRedrawMilliseconds) return;
  last_drawn_ = now;
  Draw(ProgressLine(written, total_, elapsed));
}

void RunProgress::Finish(bool complete) {
  if (!shown_) return;
  if (complete) Draw(FinishedLine(total_, clock_() - start_));
  out_ << '\n';
}

void RunProgress::Draw(const std::string& line) {
  // A carriage return goes back to the line's start on every terminal,
  // and spaces blank what a longer line before left, where no escape
  // sequence would work on every console.
  std::string text = "\r" + line;
  // Only the length without blanks is kept: a 60-character line after one of 64 adds four spaces,
  // and the next need cover just 60.
  if (line.size() < drawn_length_) text.append(drawn_length_ - line.size(), ' ');
  out_ << text;
  drawn_length_ = line.size();
  shown_ = true;
}

}  // namespace ostrelle
