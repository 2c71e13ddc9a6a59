/*
 * Copies a run's settings into the structure of one of two writers, unique or plain, and returns
 * that writer's report unchanged.
 */
#include "cli/app/name_generation.h"

#include "cli/plain/plain_names.h"
#include "cli/unique/unique_names_writer.h"

namespace ostrelle {

WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, RandomSequence draws,
                               const NameStyle& style, const NameTable& first_names,
                               const NameTable& last_names, RunProgress* progress) {
  // The single table takes the male slot whatever names it holds; only its address is passed, so
  // it must outlive the call.
  return WriteStyledNamesTo(file, name_count, draws, style, FirstNameTables{nullptr, &first_names},
                            last_names, progress);
}

WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, RandomSequence draws,
                               const NameStyle& style, const FirstNameTables& first_names,
                               const NameTable& last_names, RunProgress* progress) {
  if (style.unique) {
    UniqueRun run;
    run.draws = draws;
    run.count = name_count;
    run.style = style.writing;
    run.threads = style.threads;
    return WriteUniqueNamesTo(file, run, first_names, last_names, progress);
  }
  // style.threads is not carried over: it has an effect only on the unique branch.
  PlainRun run;
  run.draws = draws;
  run.count = name_count;
  run.style = style.writing;
  return WritePlainNamesTo(file, run, first_names, last_names, progress);
}

}  // namespace ostrelle
