// One run of ostrelle-cli: load the name lists it needs, seed, write the
// names (or report on the lists), and tell the user plainly what failed.

#ifndef OSTRELLE_CLI_APP_CLI_RUN_H_
#define OSTRELLE_CLI_APP_CLI_RUN_H_

#include <string>
#include <vector>

#include "cli/options/command_line.h"
#include "cli/options/exit_codes.h"
#include "cli/shaping/text_sink.h"
#include "core/platform.h"

namespace ostrelle {

// The environment variable that sets how many threads draw a plain run, for
// tests; every processor draws when it is not set.
inline constexpr char kThreadsVariable[] = "OSTRELLE_THREADS";
inline constexpr int kMaxDrawingThreads = 256;

// Runs with parsed options; messages go to `errors`, each line beginning
// "ostrelle-cli: ". Nothing is written when a list is unusable or a --unique
// count is more than the lists can give (kExitBadArguments).
int RunCli(const CliOptions& options, TextSink& errors);

// --check: reports on the lists of `folder` to `out`: surnames, male and
// female first names, each first-name list when `sex` needs it or it is there.
// Returns kExitSuccess when a run of `sex` could use the lists it reads,
// kExitNameListUnusable when it could not.
int RunListCheck(const std::string& folder, SexChoice sex, TextSink& out);

// Parses `arguments` (after the program name), handles --help and --version
// on `out`, finds the --set named, and runs. Names go to the output file or
// to standard output directly; `out` gets only the texts of --help,
// --version and --check.
int CliMain(const std::vector<std::string>& arguments, TextSink& out, TextSink& errors);

// Writes `text` to `file` and closes it. Returns `exit_code`, or
// kExitOutputFailed with a message on `errors` when not every byte got there:
// a report nobody could read is no success.
int WriteReportTo(const std::string& text, OutputFile& file, int exit_code,
                  TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_CLI_RUN_H_
