#include "core/list_reading/line_end_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ostrelle {
namespace {

// Offsets of every line end in `text`, found one byte at a time: every CR,
// every LF that follows neither a CR nor a 0x1A, every 0x1A.
std::vector<size_t> LineEndsOneByOne(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool after_end = i > 0 && (text[i - 1] == '\r' || text[i - 1] == kEndOfText);
    if (c == '\r' || (c == '\n' && !after_end) || c == kEndOfText) ends.push_back(i);
  }
  return ends;
}

std::vector<size_t> LineEndsFound(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  LineEndFinder finder(begin, end);
  std::vector<size_t> ends;
  for (const char* found = finder.Next(); found != end; found = finder.Next()) {
    ends.push_back(static_cast<size_t>(found - begin));
    if (ends.size() > text.size()) break;  // a finder that never ends
  }
  // Once at the end, it stays there.
  EXPECT_EQ(finder.Next(), end);
  return ends;
}

TEST(LineEndFinderTest, FindsEveryLineEndInOrder) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"no line end", "SMITH          1.006"},
      {"one of each", "A\rB\nC\x1A" "D"},
      {"only line ends", "\r\n\r\n\x1A\x1A"},
      {"LF then CR, CR CR LF, 0x1A then LF", "\n\r\r\r\n\x1A\n"},
      {"at the last byte of a block", std::string(63, 'A') + "\r" + std::string(10, 'B')},
      {"at the first byte of a block", std::string(64, 'A') + "\n"},
      {"CR LF across two blocks", std::string(63, 'A') + "\r\nB\r\n"},
      {"CR, then LF in the last short block", std::string(127, 'A') + "\r\n"},
      {"a block without any", "A\r" + std::string(200, 'x') + "\nB"},
      {"NUL bytes are no line ends", std::string(70, '\0') + "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LineEndsFound(c.text), LineEndsOneByOne(c.text));
  }
}

// Buffers of every length up to three blocks, with line ends strewn at
// random densities, since a list's lines end anywhere within a block.
TEST(LineEndFinderTest, AgreesWithAByteByByteSearch) {
  std::mt19937 random(20261213);
  const char others[] = {'A', ' ', '0', '.', '\0'};
  const char line_ends[] = {'\r', '\n', kEndOfText};
  for (size_t length = 0; length <= 3 * 64 + 1; ++length) {
    for (int density : {0, 2, 8, 50, 100}) {
      std::string text(length, 'A');
      for (char& c : text) {
        const bool line_end = static_cast<int>(random() % 100) < density;
        c = line_end ? line_ends[random() % 3] : others[random() % 5];
      }
      SCOPED_TRACE("length " + std::to_string(length) + ", density " + std::to_string(density));
      ASSERT_EQ(LineEndsFound(text), LineEndsOneByOne(text));
    }
  }
}

}  // namespace
}  // namespace ostrelle
