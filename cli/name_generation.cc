#include "cli/name_generation.h"

#include <algorithm>
#include <string_view>

#include "cli/name_spelling.h"
#include "cli/unique/unique_draws.h"
#include "core/full_name_draws.h"
#include "core/output_buffer.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// Lines with a sex each, from both first-name tables. Each line takes its
// sex, then its surname and first name, as a run of one table takes its two.
// Lines are drawn a batch ahead of their writing, so that their table reads
// overlap instead of each waiting for memory, as FullNameDraws does.
void WriteEitherSexNames(NameRecordWriter& records, int32_t name_count,
                         const NameSpelling& spelling, const FirstNameTables& first_names,
                         const NameTable& last_names) {
  struct Line {
    Sex sex;
    int32_t surname_slot;
    int32_t first_name_slot;
  };
  constexpr int32_t kBatch = 32;
  const int32_t surname_slots = DrawnSlotCount(last_names);
  const int32_t female_slots = DrawnSlotCount(*first_names.female);
  const int32_t male_slots = DrawnSlotCount(*first_names.male);
  Line lines[kBatch];
  for (int32_t done = 0; done < name_count; done += kBatch) {
    const int32_t batch = std::min(kBatch, name_count - done);
    for (int32_t i = 0; i < batch; ++i) {
      Line& line = lines[i];
      line.sex = DrawSex();
      line.surname_slot = DrawSlot(surname_slots);
      line.first_name_slot = DrawSlot(line.sex == Sex::kFemale ? female_slots : male_slots);
      last_names.PrefetchSlot(line.surname_slot);
      first_names.Of(line.sex).PrefetchSlot(line.first_name_slot);
    }
    for (int32_t i = 0; i < batch; ++i) {
      const Line& line = lines[i];
      const std::string_view first = first_names.Of(line.sex).SlotText(line.first_name_slot);
      const std::string_view last = last_names.SlotText(line.surname_slot);
      if (spelling.keeps_bytes()) {
        records.WriteWithSex(first, last, line.sex);
      } else {
        records.WriteWithSex(SpelledName(first, spelling), SpelledName(last, spelling), line.sex);
      }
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
