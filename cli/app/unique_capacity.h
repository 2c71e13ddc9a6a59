// Whether the lists can give a --unique run all the different names it asks
// for, checked before its output is created so that nothing is lost.

#ifndef OSTRELLE_CLI_APP_UNIQUE_CAPACITY_H_
#define OSTRELLE_CLI_APP_UNIQUE_CAPACITY_H_

#include "cli/draws/name_sex.h"
#include "cli/options/command_line.h"
#include "cli/shaping/text_sink.h"
#include "core/name_table.h"

namespace ostrelle {

// Whether the lists can give `options.name_count` different full names; if
// not, says how many they can give.
bool CanGiveUniqueNames(const CliOptions& options, const FirstNameTables& first_names,
                        const NameTable& last_names, TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_UNIQUE_CAPACITY_H_
