#include "cli/shaping/name_spelling.h"

#include "cli/shaping/windows_1252.h"

namespace ostrelle {
namespace {

bool EveryNameIsUtf8(const NameTable& table) {
  bool every = true;
  table.ForEachStoredName([&every](std::string_view name) { every = every && IsUtf8(name); });
  return every;
}

}  // namespace

NameSpelling SpellingFor(NameCase name_case, OutputFormat format, TextEncoding encoding) {
  NameSpelling spelling;
  spelling.name_case = name_case;
  spelling.utf8 = IsJson(format) || encoding == TextEncoding::kUtf8;
  return spelling;
}

NameSpelling SpellingForTables(NameSpelling spelling,
                               std::initializer_list<const NameTable*> tables) {
  if (!spelling.utf8) return spelling;
  for (const NameTable* table : tables) {
    if (table != nullptr && !EveryNameIsUtf8(*table)) return spelling;
  }
  // Casing keeps a UTF-8 character as it is and changes the same ASCII
  // letters either way, so every case spells such names alike.
  spelling.utf8 = false;
  return spelling;
}

std::string SpelledName(std::string_view list_name, const NameSpelling& spelling) {
  // Cased and converted in one reading: casing a Windows-1252 name first
  // could make bytes that a second reading would take for UTF-8.
  return spelling.utf8 ? CasedNameAsUtf8(list_name, spelling.name_case)
                       : CasedName(list_name, spelling.name_case);
}

}  // namespace ostrelle
