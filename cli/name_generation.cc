#include "cli/name_generation.h"

#include "cli/name_spelling.h"
#include "cli/unique/unique_draws.h"
#include "core/full_name_draws.h"
#include "core/output_buffer.h"

namespace ostrelle {

WriteReport WriteStyledNamesTo(OutputFile& file, int32_t name_count, const NameStyle& style,
                               const NameTable& first_names, const NameTable& last_names) {
  const NameSpelling spelling = SpellingFor(style.name_case, style.format);
  OutputBuffer buffer(file);
  NameRecordWriter records(buffer, style.format);
  records.Begin();
  if (style.unique) {
    UniqueNameDraws draws(first_names, last_names, spelling, name_count);
    for (int32_t line = 1; line <= name_count; ++line) {
      const FullName& name = draws.Next();
      records.Write(name.first, name.last);
    }
  } else {
    FullNameDraws draws(first_names, last_names, name_count);
    for (int32_t line = 1; line <= name_count; ++line) {
      const DrawnFullName name = draws.Next();
      if (spelling.keeps_bytes()) {
        records.WriteSlotTexts(name.first_name, name.surname);
      } else {
        records.Write(SpelledName(name.first_name, spelling), SpelledName(name.surname, spelling));
      }
    }
  }
  records.End();
  return FinishWriting(buffer, file);
}

}  // namespace ostrelle
