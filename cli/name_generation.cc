#include "cli/name_generation.h"

#include "cli/name_spelling.h"
#include "cli/unique/unique_draws.h"
#include "core/full_name_draws.h"
#include "core/output_buffer.h"

namespace ostrelle {
namespace {

// Lines with a sex each, from both first-name tables.
void WriteEitherSexNames(NameRecordWriter& records, int32_t name_count,
                         const NameSpelling& spelling, const FirstNameTables& first_names,
                         const NameTable& last_names) {
  // A sex is drawn between lines, so neither table's draws may run ahead.
  FullNameDraws female_draws(*first_names.female, last_names, /*lines=*/0);
  FullNameDraws male_draws(*first_names.male, last_names, /*lines=*/0);
  for (int32_t line = 1; line <= name_count; ++line) {
    const Sex sex = DrawSex();
    const DrawnFullName name = sex == Sex::kFemale ? female_draws.Next() : male_draws.Next();
    if (spelling.keeps_bytes()) {
      records.WriteWithSex(name.first_name, name.surname, sex);
    } else {
      records.WriteWithSex(SpelledName(name.first_name, spelling),
                           SpelledName(name.surname, spelling), sex);
    }
  }
}

}  // namespace

WriteReport WriteStyledNamesTo(OutputFile& file, int32_t name_count, const NameStyle& style,
                               const NameTable& first_names, const NameTable& last_names) {
  return WriteStyledNamesTo(file, name_count, style, FirstNameTables{nullptr, &first_names},
                            last_names);
}

WriteReport WriteStyledNamesTo(OutputFile& file, int32_t name_count, const NameStyle& style,
                               const FirstNameTables& first_names, const NameTable& last_names) {
  const NameSpelling spelling = SpellingFor(style.name_case, style.format);
  OutputBuffer buffer(file);
  NameRecordWriter records(buffer, style.format, /*sex_field=*/first_names.both());
  records.Begin();
  if (style.unique) {
    UniqueNameDraws draws(first_names, last_names, spelling, name_count);
    for (int32_t line = 1; line <= name_count; ++line) {
      const FullName& name = draws.Next();
      if (first_names.both()) {
        records.WriteWithSex(name.first, name.last, name.sex);
      } else {
        records.Write(name.first, name.last);
      }
    }
  } else if (first_names.both()) {
    WriteEitherSexNames(records, name_count, spelling, first_names, last_names);
  } else {
    FullNameDraws draws(first_names.only(), last_names, name_count);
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
