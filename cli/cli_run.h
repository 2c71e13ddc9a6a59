// One run of ostrelle-cli: load both name lists, seed, write the names (or
// report on the lists), and tell the user plainly what failed.

#ifndef OSTRELLE_CLI_CLI_RUN_H_
#define OSTRELLE_CLI_CLI_RUN_H_

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace ostrelle {

enum CliExitCode {
  kExitWritten = 0,
  kExitNameListUnusable = 1,
  kExitBadArguments = 2,
  kExitOutputFailed = 3,
};

// Runs with parsed options; messages go to `errors`, each line beginning
// "ostrelle-cli: ". Nothing is written when a list is unusable or a --unique
// count is more than the lists can give (kExitBadArguments).
int RunCli(const CliOptions& options, std::ostream& errors);

// --check: reports on both lists of `folder` to `out`. Returns kExitWritten
// when a run could use both, kExitNameListUnusable when it could not.
int RunListCheck(const std::string& folder, std::ostream& out);

// Parses `arguments` (after the program name), handles --help and --version
// on `out`, and runs.
int CliMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors);

// The path of `file_name` inside `folder`.
std::string PathInFolder(const std::string& folder, const std::string& file_name);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_CLI_RUN_H_
