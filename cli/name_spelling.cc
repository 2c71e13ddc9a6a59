#include "cli/name_spelling.h"

#include "cli/windows_1252.h"

namespace ostrelle {

NameSpelling SpellingFor(NameCase name_case, OutputFormat format) {
  NameSpelling spelling;
  spelling.name_case = name_case;
  spelling.utf8 = format == OutputFormat::kJson;
  return spelling;
}

std::string SpelledName(std::string_view list_name, const NameSpelling& spelling) {
  // Capitals first: they change ASCII letters only, which UTF-8 and
  // Windows-1252 both keep as they are.
  std::string cased = CasedName(list_name, spelling.name_case);
  return spelling.utf8 ? Utf8FromListBytes(cased) : cased;
}

}  // namespace ostrelle
