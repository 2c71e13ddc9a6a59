// Where ostrelle-cli's messages and reports go, a piece at a time. The tool
// writes its texts through this rather than through C++ streams: a program
// that makes a stream sets up the C++ locale on the way, a cost every run
// would pay in time and page faults (docs/benchmarks.md).

#ifndef OSTRELLE_CLI_SHAPING_TEXT_SINK_H_
#define OSTRELLE_CLI_SHAPING_TEXT_SINK_H_

#include <string>
#include <string_view>
#include <type_traits>

namespace ostrelle {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  // Whether everything written so far got where it was going.
  virtual bool AllWritten() const { return true; }

  TextSink& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  TextSink& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // Whole numbers in decimal.
  template <typename Integer,
            std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, char> &&
                                 !std::is_same_v<Integer, bool>,
                             int> = 0>
  TextSink& operator<<(Integer number) {
    return *this << std::string_view(std::to_string(number));
  }
};

// Keeps what is written, for a report that is written out whole, and for
// tests.
class StringSink : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_TEXT_SINK_H_
