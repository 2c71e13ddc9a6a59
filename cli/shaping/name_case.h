// The capitals names are written with. Census lists are all upper case;
// rosters want "James McDonald", not "JAMES MCDONALD" nor "Mcdonald".

#ifndef OSTRELLE_CLI_SHAPING_NAME_CASE_H_
#define OSTRELLE_CLI_SHAPING_NAME_CASE_H_

#include <string>
#include <string_view>

namespace ostrelle {

enum class NameCase {
  kAsIs,   // the list's bytes
  kTitle,  // "James", "Smith-Jones", "McDonald", "O'Brien", "José"
  kUpper,  // "JAMES", "JOSÉ"
};

// `name` in `name_case`, as bytes of the list's code page.
//
// A name is read character by character: a well-formed UTF-8 sequence of two
// or more bytes is one character, kept byte for byte, so that a list saved
// as UTF-8 keeps its text whole and only its ASCII letters change; every
// other byte is a Windows-1252 character, and its letters change case (é and
// É, š and Š, œ and Œ, ž and Ž, ÿ and Ÿ, à-þ and À-Þ without ÷ and ×).
//
// Title case changes only a name written in one case: one that mixes
// capitals and small letters ("MacDonald") is kept as it is written. It
// splits the name into parts at spaces, no-break spaces, hyphens and
// apostrophes (' and the right single quote, 0x92 or U+2019). In each part
// the first letter is capital and the later letters small; characters
// before it that are no letters (digits, symbols, guillemets, a byte order
// mark) are kept. A part beginning with "Mc" in any case and followed by an
// ASCII letter gives "Mc" and a capital: "MCDONALD" is "McDonald", "O'BRIEN"
// is "O'Brien".
std::string CasedName(std::string_view name, NameCase name_case);

// The same name as UTF-8: each UTF-8 sequence as it is, each other byte as
// the UTF-8 of its Windows-1252 character, cased as CasedName cases it.
// With kAsIs this is Utf8FromListBytes(name).
std::string CasedNameAsUtf8(std::string_view name, NameCase name_case);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_NAME_CASE_H_
