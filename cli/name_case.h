// The capitals names are written with. Census lists are all upper case;
// rosters want "James McDonald", not "JAMES MCDONALD" nor "Mcdonald".

#ifndef OSTRELLE_CLI_NAME_CASE_H_
#define OSTRELLE_CLI_NAME_CASE_H_

#include <optional>
#include <string>
#include <string_view>

namespace ostrelle {

enum class NameCase {
  kAsIs,   // the list's bytes
  kTitle,  // "James", "Smith-Jones", "McDonald"
  kUpper,  // "JAMES"
};

// "as-is", "title" or "upper"; nothing for any other text.
std::optional<NameCase> NameCaseFromText(std::string_view text);

// `name` in `name_case`. Only ASCII letters change: bytes above 0x7F belong
// to a code page or to UTF-8 and are left as they are.
//
// Title case splits the name into parts at spaces and hyphens. In each part
// the first letter (an ASCII letter or a byte above 0x7F) is capital and the
// later ASCII letters small, except that a part beginning with "Mc" in any
// case and followed by a letter gives "Mc" and a capital: "MCDONALD" is
// "McDonald".
std::string CasedName(std::string_view name, NameCase name_case);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_NAME_CASE_H_
