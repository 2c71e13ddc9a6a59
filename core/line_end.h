// How a written line ends. The Windows program's files end their lines in
// CR LF, as Windows tools expect; on Linux and other POSIX systems tools
// read a line as ending at LF, and a CR before it becomes part of the text.

#ifndef OSTRELLE_CORE_LINE_END_H_
#define OSTRELLE_CORE_LINE_END_H_

#include <string_view>

namespace ostrelle {

enum class LineEnd {
  kCrLf,  // "\r\n"
  kLf,    // "\n"
};

// The line end of the system the program runs on.
#ifdef _WIN32
inline constexpr LineEnd kSystemLineEnd = LineEnd::kCrLf;
#else
inline constexpr LineEnd kSystemLineEnd = LineEnd::kLf;
#endif

// The bytes of `end`.
constexpr std::string_view LineEndText(LineEnd end) {
  return end == LineEnd::kCrLf ? std::string_view("\r\n", 2) : std::string_view("\n", 1);
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_LINE_END_H_
