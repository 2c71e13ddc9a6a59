#include "cli/name_case.h"

#include "cli/windows_1252.h"

namespace ostrelle {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsPartSeparator(char c) { return c == ' ' || c == '-' || c == '\''; }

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

bool StartsWithMcAndALetter(std::string_view part) {
  return part.size() >= 3 && Upper1252(part[0]) == 'M' && Upper1252(part[1]) == 'C' &&
         IsAsciiLetter(part[2]);
}

void AddSmall(std::string_view text, CasedText& out) {
  ForEachCharacter(
      text, [&](std::string_view sequence) { out.AddSequence(sequence); },
      [&](unsigned char c) { out.AddByte(Lower1252(c)); });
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
        seen_letter = true;
        out.AddSequence(sequence);
      },
      [&](unsigned char c) {
        if (seen_letter) {
          out.AddByte(Lower1252(c));
        } else if (IsAsciiLetter(c) || c > 0x7F) {
          seen_letter = true;
          out.AddByte(Upper1252(c));
        } else {
          out.AddByte(c);  // a leading digit or dot; the letter after it is first
        }
      });
}

void AddTitleCase(std::string_view name, CasedText& out) {
  size_t part_start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsPartSeparator(name[i])) continue;
    AddTitlePart(name.substr(part_start, i - part_start), out);
    if (i < name.size()) out.AddByte(name[i]);
    part_start = i + 1;
  }
}

std::string Cased(std::string_view name, NameCase name_case, bool utf8) {
  CasedText out(utf8, name.size());
  switch (name_case) {
    case NameCase::kTitle:
      AddTitleCase(name, out);
      break;
    case NameCase::kUpper:
      ForEachCharacter(
          name, [&](std::string_view sequence) { out.AddSequence(sequence); },
          [&](unsigned char c) { out.AddByte(Upper1252(c)); });
      break;
    case NameCase::kAsIs:
      ForEachCharacter(
          name, [&](std::string_view sequence) { out.AddSequence(sequence); },
          [&](unsigned char c) { out.AddByte(c); });
      break;
  }
  return out.Take();
}

}  // namespace

std::optional<NameCase> NameCaseFromText(std::string_view text) {
  if (text == "as-is") return NameCase::kAsIs;
  if (text == "title") return NameCase::kTitle;
  if (text == "upper") return NameCase::kUpper;
  return std::nullopt;
}

std::string CasedName(std::string_view name, NameCase name_case) {
  if (name_case == NameCase::kAsIs) return std::string(name);
  return Cased(name, name_case, /*utf8=*/false);
}

std::string CasedNameAsUtf8(std::string_view name, NameCase name_case) {
  return Cased(name, name_case, /*utf8=*/true);
}

}  // namespace ostrelle
