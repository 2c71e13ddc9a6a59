#include "cli/name_case.h"

namespace ostrelle {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAboveAscii(char c) { return static_cast<unsigned char>(c) > 0x7F; }
bool IsPartSeparator(char c) { return c == ' ' || c == '-'; }

// ASCII only, whatever the C library's locale: a locale's toupper could
// change bytes above 0x7F, which may be half of a UTF-8 character.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithMcAndALetter(std::string_view part) {
  return part.size() >= 3 && AsciiUpper(part[0]) == 'M' && AsciiUpper(part[1]) == 'C' &&
         IsAsciiLetter(part[2]);
}

// Writes one part (no separators inside) in title case.
void AppendTitlePart(std::string_view part, std::string& out) {
  if (StartsWithMcAndALetter(part)) {
    out += "Mc";
    out += AsciiUpper(part[2]);
    for (char c : part.substr(3)) out += AsciiLower(c);
    return;
  }
  bool seen_letter = false;
  for (char c : part) {
    if (seen_letter) {
      out += AsciiLower(c);
    } else if (IsAsciiLetter(c) || IsAboveAscii(c)) {
      seen_letter = true;
      out += AsciiUpper(c);
    } else {
      out += c;  // a leading apostrophe or digit; the letter after it is first
    }
  }
}

std::string TitleCase(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t part_start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsPartSeparator(name[i])) continue;
    AppendTitlePart(name.substr(part_start, i - part_start), out);
    if (i < name.size()) out += name[i];
    part_start = i + 1;
  }
  return out;
}

}  // namespace

std::optional<NameCase> NameCaseFromText(std::string_view text) {
  if (text == "as-is") return NameCase::kAsIs;
  if (text == "title") return NameCase::kTitle;
  if (text == "upper") return NameCase::kUpper;
  return std::nullopt;
}

std::string CasedName(std::string_view name, NameCase name_case) {
  switch (name_case) {
    case NameCase::kTitle:
      return TitleCase(name);
    case NameCase::kUpper: {
      std::string out(name);
      for (char& c : out) c = AsciiUpper(c);
      return out;
    }
    case NameCase::kAsIs:
      break;
  }
  return std::string(name);
}

}  // namespace ostrelle
