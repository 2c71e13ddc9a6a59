#include "cli/name_generation.h"

#include "cli/name_spelling.h"
#include "cli/unique_draws.h"
#include "core/output_buffer.h"

namespace ostrelle {
namespace {

bool IsPlain(const NameStyle& style) {
  return !style.unique && style.name_case == NameCase::kAsIs && style.format == OutputFormat::kTxt;
}

// Draws `count` full names, with repeats, in a plain run's order of values,
// and hands each to `write` spelled.
template <typename Write>
void DrawWithRepeats(int32_t count, const NameSpelling& spelling, const NameTable& first_names,
                     const NameTable& last_names, Write write) {
  const int32_t first_name_range = DrawRange(first_names);
  const int32_t last_name_range = DrawRange(last_names);
  for (int32_t line = 1; line <= count; ++line) {
    const FullNameSlots slots = DrawFullNameSlots(first_name_range, last_name_range);
    write(SpelledName(first_names.SlotText(slots.first_name), spelling),
          SpelledName(last_names.SlotText(slots.surname), spelling));
  }
}

}  // namespace

WriteReport WriteStyledNamesTo(OutputFile& file, int32_t name_count, const NameStyle& style,
                               const NameTable& first_names, const NameTable& last_names) {
  if (IsPlain(style)) return WriteRandomNamesTo(file, name_count, first_names, last_names);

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
    DrawWithRepeats(name_count, spelling, first_names, last_names,
                    [&](const std::string& first, const std::string& last) {
                      records.Write(first, last);
                    });
  }
  records.End();
  return FinishWriting(buffer, file);
}

}  // namespace ostrelle
