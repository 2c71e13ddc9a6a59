// Writing a run's names with the options that shape them: whose first
// names, no repeats, capitals, format. The names come from the core's draws,
// so a run with none of the options writes the program's bytes for the same
// seed.

#ifndef OSTRELLE_CLI_APP_NAME_GENERATION_H_
#define OSTRELLE_CLI_APP_NAME_GENERATION_H_

#include <cstdint>

#include "cli/draws/name_sex.h"
#include "cli/shaping/writing_style.h"
#include "core/name_table.h"
#include "core/name_writer.h"
#include "core/platform.h"
#include "core/random_draws.h"

namespace ostrelle {

class RunProgress;

struct NameStyle {
  bool unique = false;
  WritingStyle writing;
  // The threads a --unique run may use: a long run gives its names on a
  // team of that many; a short one draws them on one.
  int threads = 1;
};

// Writes `name_count` names to `file`, drawn from `draws` from where it
// stands, and closes it. A run without --unique is the plain run of that
// sequence (cli/plain/plain_names.h). `progress`, when not null, hears how
// many names are written as they go out.
// REQUIRES: with style.unique, name_count is at most
// CountDistinctFullNames for the style's spelling.
WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, RandomSequence draws,
                               const NameStyle& style, const NameTable& first_names,
                               const NameTable& last_names, RunProgress* progress = nullptr);

// The same for the first names of one table, or of both for --sex any:
// each line then takes its sex first, and csv and json records say it.
WriteReport WriteStyledNamesTo(OutputFile& file, int64_t name_count, RandomSequence draws,
                               const NameStyle& style, const FirstNameTables& first_names,
                               const NameTable& last_names, RunProgress* progress = nullptr);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_NAME_GENERATION_H_
