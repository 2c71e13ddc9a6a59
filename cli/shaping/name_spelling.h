// How a name from a list is written: its capitals and its encoding. Two
// names are the same when they are written the same, so --unique compares
// spellings, not list bytes: "SMITH" and "Smith" are one name in title case.

#ifndef OSTRELLE_CLI_SHAPING_NAME_SPELLING_H_
#define OSTRELLE_CLI_SHAPING_NAME_SPELLING_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/shaping/name_case.h"
#include "cli/shaping/output_formats.h"
#include "core/name_table.h"

namespace ostrelle {

// The encoding txt and csv names are written in; JSON's are always UTF-8.
enum class TextEncoding {
  kUtf8,         // list bytes that are UTF-8 kept, every other byte read as Windows-1252
  kWindows1252,  // the lists' own bytes, as the Windows program writes them
};

struct NameSpelling {
  NameCase name_case = NameCase::kAsIs;
  bool utf8 = false;  // list bytes read as UTF-8 or Windows-1252, written as UTF-8

  // Whether names are written as the list's bytes.
  bool keeps_bytes() const { return name_case == NameCase::kAsIs && !utf8; }
};

NameSpelling SpellingFor(NameCase name_case, OutputFormat format, TextEncoding encoding);

// `spelling` for a run that reads `tables`, without its conversion to UTF-8
// when every name they hold is UTF-8 already (as every name of an ASCII list
// is): the conversion would then change no byte, and names can be copied as
// the tables hold them.
NameSpelling SpellingForTables(NameSpelling spelling,
                               std::initializer_list<const NameTable*> tables);

// `list_name` as it is written. An empty name stays empty.
std::string SpelledName(std::string_view list_name, const NameSpelling& spelling);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_NAME_SPELLING_H_
