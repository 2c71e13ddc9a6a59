#include "cli/name_generation.h"

#include "cli/name_spelling.h"
#include "cli/plain_names.h"
#include "cli/run_progress.h"
#include "cli/unique/unique_draws.h"
#include "core/growing_buffer.h"
#include "core/output_buffer.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// Names without repeats, streamed: records are collected a buffer's worth
// at a time and written out.
WriteReport WriteUniqueNamesTo(OutputFile& file, int64_t name_count, const NameStyle& style,
                               const FirstNameTables& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  const NameSpelling spelling = SpellingFor(style.name_case, style.format);
  OutputBuffer buffer(file);
  GrowingBuffer records_made;
  NameRecordWriter records(records_made, style.format, /*sex_field=*/first_names.both());
  records.Begin();
  UniqueNameDraws draws(first_names, last_names, spelling, name_count);
  for (int64_t line = 1; line <= name_count && buffer.ok(); ++line) {
    const FullName& name = draws.Next();
    if (first_names.both()) {
      records.WriteWithSex(name.first, name.last, name.sex);
    } else {
      records.Write(name.first, name.last);
    }
    if (records_made.bytes().size() >= OutputBuffer::kSize) {
      buffer.Append(records_made.bytes());
      records_made.Clear();
      if (progress != nullptr) progress->Update(line);
    }
  }
  records.End();
  buffer.Append(records_made.bytes());
  return FinishWriting(buffer, file);
}

}  // namespace

WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, const NameStyle& style,
                               const NameTable& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  return WriteStyledNamesTo(file, name_count, style, FirstNameTables{nullptr, &first_names},
                            last_names, progress);
}

WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, const NameStyle& style,
                               const FirstNameTables& first_names, const NameTable& last_names,
                               RunProgress* progress) {
  if (style.unique) {
    return WriteUniqueNamesTo(file, name_count, style, first_names, last_names, progress);
  }
  PlainRun run;
  run.draws = ProcessRandomSequence();
  run.count = name_count;
  run.name_case = style.name_case;
  run.format = style.format;
  return WritePlainNamesTo(file, run, first_names, last_names, progress);
}

}  // namespace ostrelle
