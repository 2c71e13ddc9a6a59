// The name lists a run reads, by its --sex, and what it says of one it
// cannot use.

#ifndef OSTRELLE_CLI_APP_RUN_LISTS_H_
#define OSTRELLE_CLI_APP_RUN_LISTS_H_

#include <string>
#include <vector>

#include "cli/options/command_line.h"
#include "cli/shaping/text_sink.h"
#include "core/name_lists.h"

namespace ostrelle {

// The lists a run reads: surnames first, then its --sex's first-name lists,
// male before female. --sex male needs no female list, as before there was
// one.
std::vector<NameListRequest> ListsToRead(const CliOptions& options);

// Says on `errors` why a list of `folder` cannot serve the run, naming the
// file and the folder.
void ReportUnusableList(const std::string& folder, const UnusableNameList& list,
                        TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_RUN_LISTS_H_
