#include "core/list_reading/line_end_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/name_list_format.h"
#include "tests/core/list_reading/line_end_bytes.h"

namespace ostrelle {
namespace {

// Where the search may look past the end it is given.
constexpr size_t kSlack = 15;

// For every offset of `text`, where its first line end at or after that
// offset lies, found one byte at a time: the first CR, LF or 0x1A, or the
// text's size.
std::vector<size_t> FirstLineEndsOneByOne(const std::string& text) {
  std::vector<size_t> ends(text.size() + 1, text.size());
  for (size_t from = text.size(); from-- > 0;) {
    ends[from] = IsLineEndByte(text[from]) ? from : ends[from + 1];
  }
  return ends;
}

// The same, found by FindLineEndFrom. The slack after the text is line ends
// behind a letter (so that one found there cannot pass for the text's end):
// the search may read it but must never report it.
std::vector<size_t> FirstLineEndsFound(const std::string& text) {
  std::string buffer = text + "A";
  for (size_t i = 1; i < kSlack; ++i) buffer += "\r\n\x1A"[i % 3];
  const char* begin = buffer.data();
  const char* end = begin + text.size();
  std::vector<size_t> ends;
  for (size_t from = 0; from <= text.size(); ++from) {
    ends.push_back(static_cast<size_t>(FindLineEndFrom(begin + from, end) - begin));
  }
  return ends;
}

TEST(LineEndSearchTest, FindsTheFirstLineEndFromEveryOffset) {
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
      {"at the last byte of a block", std::string(15, 'A') + "\r" + std::string(10, 'B')},
      {"at the first byte of a block", std::string(16, 'A') + "\n"},
      {"at the last byte of the text", std::string(20, 'A') + "\x1A"},
      {"CR LF across two blocks", std::string(15, 'A') + "\r\nB\r\n"},
      {"CR, then LF in the last short block", std::string(31, 'A') + "\r\n"},
      {"blocks without any", "A\r" + std::string(200, 'x') + "\nB"},
      {"NUL bytes are no line ends", std::string(70, '\0') + "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FirstLineEndsFound(c.text), FirstLineEndsOneByOne(c.text));
  }
}

// Texts of every length up to several blocks, with line ends strewn at
// random densities, since a list's lines end anywhere within a block.
TEST(LineEndSearchTest, AgreesWithAByteByByteSearch) {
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
      ASSERT_EQ(FirstLineEndsFound(text), FirstLineEndsOneByOne(text));
    }
  }
}

}  // namespace
}  // namespace ostrelle
