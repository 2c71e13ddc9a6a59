// What a run says of a name list it cannot use.

#ifndef OSTRELLE_CLI_APP_RUN_LISTS_H_
#define OSTRELLE_CLI_APP_RUN_LISTS_H_

#include <string>

#include "cli/shaping/text_sink.h"
#include "core/name_lists.h"

namespace ostrelle {

// Why a list of `folder` cannot serve a run, naming the file and the folder:
// "the name list FIRSTNAMES.TXT in folder 'lists/se' holds no names".
std::string UnusableListMessage(const std::string& folder, const UnusableNameList& list);

// Says that on `errors`, as one of the CLI's messages.
void ReportUnusableList(const std::string& folder, const UnusableNameList& list,
                        TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_RUN_LISTS_H_
