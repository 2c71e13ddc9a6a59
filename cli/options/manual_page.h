// The manual page ostrelle-cli(1), in the roff of man(7), rendered from the
// same help data as --help, so the two cannot tell different stories. The
// build writes it with write_manual_page and installs it beside the program.

#ifndef OSTRELLE_CLI_OPTIONS_MANUAL_PAGE_H_
#define OSTRELLE_CLI_OPTIONS_MANUAL_PAGE_H_

#include <string>
#include <string_view>

#include "cli/options/command_line.h"

namespace ostrelle {

// The page for `help`, its footer naming `version`.
std::string ManualPage(const CliHelp& help, std::string_view version);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_MANUAL_PAGE_H_
