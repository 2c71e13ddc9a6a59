// One run of ostrelle-cli that writes names: load the name lists it needs,
// seed, write the names, and tell the user plainly what failed.

#ifndef OSTRELLE_CLI_APP_CLI_RUN_H_
#define OSTRELLE_CLI_APP_CLI_RUN_H_

#include "cli/options/command_line.h"
#include "cli/shaping/text_sink.h"

namespace ostrelle {

// Runs with parsed options; messages go to `errors`, each line beginning
// "ostrelle-cli: ". Nothing is written when a list is unusable or a --unique
// count is more than the lists can give (kExitBadArguments).
int RunCli(const CliOptions& options, TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_CLI_RUN_H_
