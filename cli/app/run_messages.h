// How ostrelle-cli's messages begin, how they name a name list (by its file
// and its folder, since the same file name stands in every folder), and what
// they say of output that failed; the library says the same.

#ifndef OSTRELLE_CLI_APP_RUN_MESSAGES_H_
#define OSTRELLE_CLI_APP_RUN_MESSAGES_H_

#include <string>

#include "core/name_writer.h"

namespace ostrelle {

inline constexpr char kMessagePrefix[] = "ostrelle-cli: ";

// "LASTNAMES.TXT in folder 'lists/se'".
inline std::string ListHeading(const std::string& folder, const std::string& file_name) {
  return file_name + " in folder '" + folder + "'";
}

// Why names could not all be written to `target` ("'names.txt'", "standard
// output"), from the report of a write that failed.
inline std::string OutputFailure(const WriteReport& report, const std::string& target) {
  if (report.placing_failed) {
    return "could not replace " + target + ": every name was written, but " + report.failure;
  }
  return std::string("could not ") + (report.created ? "write all names to " : "create ") +
         target + ": " + report.failure;
}

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_RUN_MESSAGES_H_
