// How ostrelle-cli's messages begin, and how they name a name list: by its
// file and its folder, since the same file name stands in every folder.

#ifndef OSTRELLE_CLI_APP_RUN_MESSAGES_H_
#define OSTRELLE_CLI_APP_RUN_MESSAGES_H_

#include <string>

namespace ostrelle {

inline constexpr char kMessagePrefix[] = "ostrelle-cli: ";

// "LASTNAMES.TXT in folder 'lists/se'".
inline std::string ListHeading(const std::string& folder, const std::string& file_name) {
  return file_name + " in folder '" + folder + "'";
}

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_RUN_MESSAGES_H_
