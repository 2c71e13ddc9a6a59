// The exit codes of ostrelle-cli and what each means, in one table: the
// code returns the names below, --help and the manual page are written from
// the meanings, and a test holds the README's list to --help's.

#ifndef OSTRELLE_CLI_OPTIONS_EXIT_CODES_H_
#define OSTRELLE_CLI_OPTIONS_EXIT_CODES_H_

#include <cstddef>
#include <string_view>

#include "core/platform.h"

namespace ostrelle {

// A code may stand for more than one kind of failure; each kind has a name
// of its own, so the code says which one it means.
enum CliExitCode : int {
  kExitSuccess = 0,  // done; with --check, the lists could serve a run
  kExitNameListUnusable = 1,
  kExitOutOfMemory = 1,
  kExitBadArguments = 2,
  kExitOutputFailed = 3,
  // Not a failure to report: whoever read the names stopped reading (as
  // `| head` does). The run ends quietly; main ends the process by
  // SIGPIPE where there is one, which shells show as this number.
  kExitReaderGone = kExitCodeOfSigpipe,
};

struct ExitCodeMeaning {
  CliExitCode code;
  std::string_view meaning;  // as --help says it, after the code
};

// One row for each name above, in order of code; --help joins the rows of
// one code into one entry.
inline constexpr ExitCodeMeaning kCliExitCodes[] = {
    {kExitSuccess, "done (with --check: the lists --sex needs usable)"},
    {kExitNameListUnusable, "a name list could not be read, holds no names or is too large"},
    {kExitOutOfMemory, "memory ran out"},
    {kExitBadArguments, "bad arguments or a --unique count the lists cannot give"},
    {kExitOutputFailed, "the output could not be written or is one of the lists"},
    {kExitReaderGone, "standard output's reader stopped reading (a pipe into head): ended "
                      "quietly, by SIGPIPE where the system has it"},
};

// --help joins the meanings of one code only when their rows are neighbours.
template <size_t kRows>
constexpr bool InOrderOfCode(const ExitCodeMeaning (&rows)[kRows]) {
  for (size_t i = 1; i < kRows; ++i) {
    if (rows[i].code < rows[i - 1].code) return false;
  }
  return true;
}
inline constexpr ExitCodeMeaning kExitCodesOutOfOrder[] = {{kExitBadArguments, ""},
                                                           {kExitSuccess, ""}};
static_assert(!InOrderOfCode(kExitCodesOutOfOrder), "the order check sees a code out of order");
static_assert(InOrderOfCode(kCliExitCodes), "kCliExitCodes is in order of code");

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_EXIT_CODES_H_
