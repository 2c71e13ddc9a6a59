// The --unique writer: a run's names without repeats, drawn by
// UniqueNameDraws and written as they come, a buffer's worth at a time. A
// long run gives its names on a team of threads; the names written are the
// same on any number of them.

#ifndef OSTRELLE_CLI_UNIQUE_UNIQUE_NAMES_WRITER_H_
#define OSTRELLE_CLI_UNIQUE_UNIQUE_NAMES_WRITER_H_

#include <cstdint>

#include "cli/draws/name_sex.h"
#include "cli/shaping/writing_style.h"
#include "core/name_table.h"
#include "core/name_writer.h"
#include "core/platform.h"
#include "core/random_draws.h"

namespace ostrelle {

class RunProgress;

struct UniqueRun {
  RandomSequence draws{0.0f};  // the sequence whose first values the first name takes
  int64_t count = 0;           // names, each written once
  WritingStyle style;
  // The threads the run may use: a long run gives its names on a team of
  // that many; a short one draws them on one.
  int threads = 1;
};

// Writes `run`'s names to `file`, drawn from run.draws, and closes it.
// `progress`, when not null, hears how many names are written as they go
// out.
// REQUIRES: run.count is at most CountDistinctFullNames for the run's spelling.
WriteReport WriteUniqueNamesTo(OutputFile& file, const UniqueRun& run,
                               const FirstNameTables& first_names, const NameTable& last_names,
                               RunProgress* progress);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_UNIQUE_NAMES_WRITER_H_
