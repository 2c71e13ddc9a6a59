// The texts a generation run shows the user, built from what the run's steps
// reported.

#ifndef OSTRELLE_UI_RUN_MESSAGES_H_
#define OSTRELLE_UI_RUN_MESSAGES_H_

#include <string>
#include <vector>

#include "core/name_lists.h"
#include "core/name_writer.h"
#include "ui/program_texts.h"

namespace ostrelle {

// Shown when a run stopped because memory ran out.
inline constexpr char kOutOfMemoryMessage[] =
    "There is not enough memory to make the names, so the run was stopped and the memory it "
    "held was given back. A file it had begun to write may be incomplete.";

// One message naming every unusable list, each with its problem ("could not
// be read (<system's reason>)", "could not be read to its end (<reason>)" or
// "holds no names"), and the folder the lists were looked for in.
// REQUIRES: !lists.empty().
std::string UnusableNameListsMessage(const std::vector<UnusableNameList>& lists,
                                     const std::string& folder);

// The closing message: " Finished creating the file " and the path on
// success; on failure the path, that it could not be written, and the
// system's reason.
std::string ClosingMessage(const std::string& output_path, const WriteReport& report);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_RUN_MESSAGES_H_
