// How ostrelle-cli shows a value the user gave, or a path, inside a message:
// between single quotes, so that spaces and an empty value show.

#ifndef OSTRELLE_CLI_OPTIONS_QUOTED_TEXT_H_
#define OSTRELLE_CLI_OPTIONS_QUOTED_TEXT_H_

#include <string>

namespace ostrelle {

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_QUOTED_TEXT_H_
