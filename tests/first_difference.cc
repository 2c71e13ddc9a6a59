/*
 * Points a gtest failure at the first place where two texts part. SameLines finds the first
 * differing byte, steps back to the start of its line and counts the line ends before that for the
 * number. Both texts are equal up to that byte, so one line start serves both. Shown then cuts
 * that line out of each and escapes it.
 */
#include "tests/first_difference.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace ostrelle {
namespace {

// The line that starts at `start`, without its '\n'; empty past the end.
std::string_view LineAt(std::string_view text, size_t start) {
  if (start >= text.size()) return {};
  const size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A line as a C string literal would spell it, so that every byte shows.
std::string Quoted(std::string_view line) {
  std::string quoted = "\"";
  for (const char c : line) {
    // Left as a signed char, 0xC5 would reach snprintf as a negative int and print as FFFFFFC5,
    // cut short by the buffer.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Shown(std::string_view text, size_t line_start) {
  return line_start >= text.size() ? std::string("(the output has ended)")
                                   : Quoted(LineAt(text, line_start));
}

}  // namespace

::testing::AssertionResult SameLines(const char* actual_expression,
                                     const char* expected_expression, std::string_view actual,
                                     std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const size_t first_difference =
      static_cast<size_t>(std::mismatch(actual.begin(),
                                        actual.begin() + std::min(actual.size(), expected.size()),
                                        expected.begin())
                              .first -
                          actual.begin());
  const size_t previous_line_end =
      first_difference == 0 ? std::string_view::npos : actual.rfind('\n', first_difference - 1);
  const size_t line_start = previous_line_end == std::string_view::npos ? 0 : previous_line_end + 1;
  const size_t line_number =
      1 + static_cast<size_t>(std::count(actual.begin(), actual.begin() + line_start, '\n'));
  return ::testing::AssertionFailure()
         << actual_expression << " and " << expected_expression << " differ from line "
         << line_number << " on (byte " << first_difference << "; " << actual.size() << " and "
         << expected.size() << " bytes in all)\n"
         << "  " << actual_expression << ": " << Shown(actual, line_start) << "\n"
         << "  " << expected_expression << ": " << Shown(expected, line_start);
}

}  // namespace ostrelle
