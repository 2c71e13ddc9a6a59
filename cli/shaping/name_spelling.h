// How a name from a list is written: its capitals and, for JSON, its
// encoding. Two names are the same when they are written the same, so
// --unique compares spellings, not list bytes: "SMITH" and "Smith" are one
// name in title case.

#ifndef OSTRELLE_CLI_SHAPING_NAME_SPELLING_H_
#define OSTRELLE_CLI_SHAPING_NAME_SPELLING_H_

#include <string>
#include <string_view>

#include "cli/shaping/name_case.h"
#include "cli/shaping/output_formats.h"

namespace ostrelle {

struct NameSpelling {
  NameCase name_case = NameCase::kAsIs;
  bool utf8 = false;  // list bytes read as UTF-8 or Windows-1252, written as UTF-8

  // Whether names are written as the list's bytes.
  bool keeps_bytes() const { return name_case == NameCase::kAsIs && !utf8; }
};

NameSpelling SpellingFor(NameCase name_case, OutputFormat format);

// `list_name` as it is written. An empty name stays empty.
std::string SpelledName(std::string_view list_name, const NameSpelling& spelling);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_NAME_SPELLING_H_
