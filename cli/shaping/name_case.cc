#include "cli/shaping/name_case.h"

#include <cstdint>

#include "cli/shaping/windows_1252.h"

namespace ostrelle {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Windows-1252 pairs its capitals and small letters 0x20 apart (A-Z, À-Þ),
// except four pairs among 0x80-0x9F and Ÿ/ÿ; × and ÷ sit among the letters
// but are none, and ß has no capital. Written out rather than asked of the C
// library, whose answer depends on the locale.
unsigned char Upper1252(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

unsigned char Lower1252(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
  }
}

// Whether a Windows-1252 byte is a letter: the ones that change case, and ß
// and ÿ. Symbols, quotes, the no-break space and the guillemets are none,
// so the letter after one of them is the first of its part.
bool IsLetter1252(unsigned char c) {
  return IsAsciiLetter(c) || Upper1252(c) != c || Lower1252(c) != c || c == 0xDF;
}

// The code point of a well-formed UTF-8 sequence of two or three bytes;
// longer ones (beyond U+FFFF) are given as 0x10000, which is none of those
// asked about here.
uint32_t CodePointOf(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(sequence[i])); };
  if (sequence.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  if (sequence.size() == 3) return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  return 0x10000;
}

constexpr uint32_t kNoBreakSpace = 0xA0;
constexpr uint32_t kRightSingleQuote = 0x2019;
constexpr unsigned char kRightSingleQuote1252 = 0x92;

// Title case splits a name into parts at spaces (a no-break space too),
// hyphens and apostrophes, written as ' or as the right single quote that
// word processors put in its place.
bool IsPartSeparator(unsigned char c) {
  return c == ' ' || c == '-' || c == '\'' || c == kRightSingleQuote1252 || c == kNoBreakSpace;
}
bool IsPartSeparator(std::string_view sequence) {
  const uint32_t code_point = CodePointOf(sequence);
  return code_point == kNoBreakSpace || code_point == kRightSingleQuote;
}

// A UTF-8 character that is no letter: Latin-1's symbols and marks, × and ÷,
// general punctuation and the byte order mark. Other characters above ASCII
// count as letters, whatever their script.
bool IsLetter(std::string_view sequence) {
  const uint32_t code_point = CodePointOf(sequence);
  if (code_point < 0x100) return IsLetter1252(static_cast<unsigned char>(code_point));
  return !(code_point >= 0x2000 && code_point <= 0x206F) && code_point != 0xFEFF;
}

// The characters of one case, as a bitmask: 1 a capital, 2 a small letter.
// Latin-1 letters in UTF-8 count as their Windows-1252 bytes do.
constexpr int kHasCapital = 1;
constexpr int kHasSmall = 2;
int CaseOf(unsigned char c) {
  if (Lower1252(c) != c) return kHasCapital;
  if (Upper1252(c) != c) return kHasSmall;
  return 0;
}

// Collects a cased name, as the list's bytes or as UTF-8.
class CasedText {
 public:
  CasedText(bool utf8, size_t size) : utf8_(utf8) { text_.reserve(size + size / 2); }
  void AddSequence(std::string_view utf8_sequence) { text_ += utf8_sequence; }
  void AddByte(unsigned char byte) {
    if (utf8_) {
      AppendUtf8Of1252Byte(byte, text_);
    } else {
      text_ += static_cast<char>(byte);
    }
  }
  std::string Take() { return std::move(text_); }

 private:
  bool utf8_;
  std::string text_;
};

// Hands each character of `text` to `sequence` (a UTF-8 sequence of two or
// more bytes) or to `byte` (any other byte).
template <typename OnSequence, typename OnByte>
void ForEachCharacter(std::string_view text, OnSequence sequence, OnByte byte) {
  while (!text.empty()) {
    const size_t length = Utf8SequenceLength(text);
    if (length >= 2) {
      sequence(text.substr(0, length));
    } else {
      byte(static_cast<unsigned char>(text[0]));
    }
    text.remove_prefix(length >= 2 ? length : 1);
  }
}

// Whether `name` is written in one case only: title case leaves a name that
// mixes capitals and small letters as its author wrote it ("MacDonald").
bool WrittenInOneCase(std::string_view name) {
  int cases = 0;
  ForEachCharacter(
      name,
      [&](std::string_view sequence) {
        const uint32_t code_point = CodePointOf(sequence);
        if (code_point < 0x100) cases |= CaseOf(static_cast<unsigned char>(code_point));
      },
      [&](unsigned char c) { cases |= CaseOf(c); });
  return cases != (kHasCapital | kHasSmall);
}

bool StartsWithMcAndALetter(std::string_view part) {
  return part.size() >= 3 && Upper1252(part[0]) == 'M' && Upper1252(part[1]) == 'C' &&
         IsAsciiLetter(part[2]);
}

void AddSmall(std::string_view text, CasedText& out) {
  ForEachCharacter(
      text, [&](std::string_view sequence) { out.AddSequence(sequence); },
      [&](unsigned char c) { out.AddByte(Lower1252(c)); });
}

void AddAsWritten(std::string_view text, CasedText& out) {
  ForEachCharacter(
      text, [&](std::string_view sequence) { out.AddSequence(sequence); },
      [&](unsigned char c) { out.AddByte(c); });
}

// Adds one part (no separators inside) in title case.
void AddTitlePart(std::string_view part, CasedText& out) {
  if (StartsWithMcAndALetter(part)) {
    out.AddByte('M');
    out.AddByte('c');
    out.AddByte(Upper1252(part[2]));
    AddSmall(part.substr(3), out);
    return;
  }
  bool seen_letter = false;
  ForEachCharacter(
      part,
      [&](std::string_view sequence) {
        if (IsLetter(sequence)) seen_letter = true;
        out.AddSequence(sequence);
      },
      [&](unsigned char c) {
        if (seen_letter) {
          out.AddByte(Lower1252(c));
        } else if (IsLetter1252(c)) {
          seen_letter = true;
          out.AddByte(Upper1252(c));
        } else {
          out.AddByte(c);  // a leading digit, dot or mark; the letter after it is first
        }
      });
}

// Splits at separators character by character, so that a byte inside a
// UTF-8 sequence (0x92 is the last of Ò) never splits a name.
void AddTitleCase(std::string_view name, CasedText& out) {
  size_t part_start = 0;
  size_t i = 0;
  const auto end_part = [&](size_t separator_length) {
    AddTitlePart(name.substr(part_start, i - part_start), out);
    AddAsWritten(name.substr(i, separator_length), out);
    i += separator_length;
    part_start = i;
  };
  while (i < name.size()) {
    const size_t length = Utf8SequenceLength(name.substr(i));
    if (length >= 2) {
      if (IsPartSeparator(name.substr(i, length))) {
        end_part(length);
      } else {
        i += length;
      }
    } else if (IsPartSeparator(static_cast<unsigned char>(name[i]))) {
      end_part(1);
    } else {
      ++i;
    }
  }
  AddTitlePart(name.substr(part_start), out);
}

std::string Cased(std::string_view name, NameCase name_case, bool utf8) {
  CasedText out(utf8, name.size());
  switch (name_case) {
    case NameCase::kTitle:
      if (WrittenInOneCase(name)) {
        AddTitleCase(name, out);
      } else {
        AddAsWritten(name, out);
      }
      break;
    case NameCase::kUpper:
      ForEachCharacter(
          name, [&](std::string_view sequence) { out.AddSequence(sequence); },
          [&](unsigned char c) { out.AddByte(Upper1252(c)); });
      break;
    case NameCase::kAsIs:
      AddAsWritten(name, out);
      break;
  }
  return out.Take();
}

}  // namespace

std::string CasedName(std::string_view name, NameCase name_case) {
  if (name_case == NameCase::kAsIs) return std::string(name);
  return Cased(name, name_case, /*utf8=*/false);
}

std::string CasedNameAsUtf8(std::string_view name, NameCase name_case) {
  return Cased(name, name_case, /*utf8=*/true);
}

}  // namespace ostrelle
