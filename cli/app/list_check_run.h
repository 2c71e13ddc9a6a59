// --check as a run: the report on each list a run of a --sex would read.

#ifndef OSTRELLE_CLI_APP_LIST_CHECK_RUN_H_
#define OSTRELLE_CLI_APP_LIST_CHECK_RUN_H_

#include <string>

#include "cli/options/command_line.h"
#include "cli/shaping/text_sink.h"

namespace ostrelle {

// Reports on the lists of `folder` to `out`: surnames, male and female
// first names, each first-name list when `sex` needs it or it is there.
// Returns kExitSuccess when a run of `sex` could use the lists it reads,
// kExitNameListUnusable when it could not.
int RunListCheck(const std::string& folder, SexChoice sex, TextSink& out);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_LIST_CHECK_RUN_H_
