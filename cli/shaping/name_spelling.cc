#include "cli/shaping/name_spelling.h"

namespace ostrelle {

NameSpelling SpellingFor(NameCase name_case, OutputFormat format) {
  NameSpelling spelling;
  spelling.name_case = name_case;
  spelling.utf8 = format == OutputFormat::kJson;
  return spelling;
}

std::string SpelledName(std::string_view list_name, const NameSpelling& spelling) {
  // Cased and converted in one reading: casing a Windows-1252 name first
  // could make bytes that a second reading would take for UTF-8.
  return spelling.utf8 ? CasedNameAsUtf8(list_name, spelling.name_case)
                       : CasedName(list_name, spelling.name_case);
}

}  // namespace ostrelle
