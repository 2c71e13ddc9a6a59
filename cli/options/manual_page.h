// The manual ostrelle-cli(1), rendered from the same help data as --help and
// the sections of manual_sections.h, so that none can tell a story of its
// own: as a manual page, in the roff of man(7), which the build writes with
// write_manual_page and installs beside the program, and as plain text, which
// the Windows release carries for readers without man.

#ifndef OSTRELLE_CLI_OPTIONS_MANUAL_PAGE_H_
#define OSTRELLE_CLI_OPTIONS_MANUAL_PAGE_H_

#include <string>
#include <string_view>

#include "cli/options/command_line.h"

namespace ostrelle {

// The page for `help`, its footer naming `version`.
std::string ManualPage(const CliHelp& help, std::string_view version);

// The same manual as plain text of at most kManualTextWidth columns, each
// line ended by `line_end`.
inline constexpr size_t kManualTextWidth = 78;
std::string ManualText(const CliHelp& help, std::string_view version, std::string_view line_end);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_MANUAL_PAGE_H_
