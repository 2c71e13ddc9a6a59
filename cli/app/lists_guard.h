// The guard that keeps a run's output off its name lists: names, a report or
// a message written over a list would destroy it, and the next run would
// use the damaged list without a word.

#ifndef OSTRELLE_CLI_APP_LISTS_GUARD_H_
#define OSTRELLE_CLI_APP_LISTS_GUARD_H_

#include <optional>
#include <string>

#include "cli/options/command_line.h"
#include "cli/shaping/text_sink.h"
#include "core/platform.h"

namespace ostrelle {

// Whether `output` is none of the lists of `lists_folder`; if it is one,
// says so on `errors`. `what` is what would be written, `output_name` how
// the user named the output.
bool OutputSparesTheLists(const std::string& lists_folder,
                          const std::optional<FileIdentity>& output, const char* what,
                          const std::string& output_name, TextSink& errors);

// The same for the names of a run of `options`: its --output, or standard
// output.
bool NamesSpareTheLists(const CliOptions& options, TextSink& errors);

// Whether the process's standard error is none of the lists of
// `lists_folder`. Nothing is said when it is one: the only place to say it
// is the list itself.
bool StandardErrorSparesTheLists(const std::string& lists_folder);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_LISTS_GUARD_H_
