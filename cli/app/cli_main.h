// ostrelle-cli from its arguments to its exit code: parse, answer --help and
// --version, find the lists (the --set named, or the default ones), then run
// (or check the lists).

#ifndef OSTRELLE_CLI_APP_CLI_MAIN_H_
#define OSTRELLE_CLI_APP_CLI_MAIN_H_

#include <string>
#include <vector>

#include "cli/options/exit_codes.h"
#include "cli/shaping/text_sink.h"
#include "core/platform.h"

namespace ostrelle {

// Parses `arguments` (after the program name), handles --help and --version
// on `out`, finds the --set named or, with neither --set nor --lists, the
// default lists (DefaultListsFolder), and runs. Names go to the output file or
// to standard output directly; `out` gets only the texts of --help,
// --version and --check. When the process's standard error is one of the
// lists the run would read, returns kExitOutputFailed and writes nothing.
int CliMain(const std::vector<std::string>& arguments, TextSink& out, TextSink& errors);

// Writes `text` to `file` and closes it. Returns `exit_code`, or
// kExitOutputFailed with a message on `errors` when not every byte got there:
// a report nobody could read is no success.
int WriteReportTo(const std::string& text, OutputFile& file, int exit_code,
                  TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_CLI_MAIN_H_
