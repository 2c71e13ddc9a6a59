// The command line of ostrelle-cli: the options, each with what it takes, as
// one table that the parser, its error messages, --help and the manual page
// are all made from. CliUsage() gives the whole command line; in short,
//   ostrelle-cli [options]          write names
//   ostrelle-cli --check [options]  report on the lists
//   ostrelle-cli --help | --version

#ifndef OSTRELLE_CLI_OPTIONS_COMMAND_LINE_H_
#define OSTRELLE_CLI_OPTIONS_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/draws/name_sex.h"
#include "cli/shaping/writing_style.h"

namespace ostrelle {

// The most names one run writes, 2^53: every whole number up to it is one
// that double-precision arithmetic holds exactly, and no disk holds that
// many names.
inline constexpr int64_t kMaxCliNameCount = int64_t{1} << 53;

struct CliOptions {
  int64_t name_count = 10;                 // 1 to kMaxCliNameCount
  int64_t part = 1;                        // --part: the part to write, of `parts`
  int64_t parts = 1;
  bool quiet = false;                      // no progress on standard error
  std::optional<std::string> output_path;  // standard output when absent
  std::string lists_folder = ".";         // see lists_folder_given
  bool lists_folder_given = false;         // --lists; else found as DefaultListsFolder says
  std::optional<std::string> set_name;     // --set: a name set stands for --lists
  std::optional<float> seed_value;         // the system's randomness when absent
  bool show_seed = false;                  // write the seed used to standard error
  bool unique = false;                     // no full name twice in one run
  SexChoice sex = SexChoice::kMale;        // whose first names
  WritingStyle style = kSystemsWritingStyle;
  bool check_lists = false;                // report on the lists, write no names
  bool show_help = false;
  bool show_version = false;
};

struct CliParse {
  CliOptions options;
  std::string error;  // empty when the arguments are good
};

// Reads the arguments after the program name. Long options take their value
// as the next argument or after '=' (--count=25); short ones as the next
// argument or the rest of the argument (-n 25, -n25), and flags may be
// bundled, the last of a bundle taking a value (-uq, -uqn25); "--" ends the
// options. An error is one line, without the program's name.
CliParse ParseCliArguments(const std::vector<std::string>& arguments);

// The seed value --seed reads from `text`; nothing when it gives no finite
// single-precision number.
std::optional<float> SeedFromText(std::string_view text);

// The text --show-seed gives for `seed`: a whole number below
// kLongestWholeSeed written out whole (8123456, 3000000000), any other the
// shortest text that SeedFromText reads back as `seed` exactly.
// REQUIRES: `seed` is finite and below 2^127 in magnitude, the range of the
// number reader.
std::string SeedText(float seed);

// Whole seeds from here on are written as 7.086844e+34: written out whole
// they would run past sixteen digits, too long to read or type.
inline constexpr double kLongestWholeSeed = 9007199254740992.0;  // 2^53

// What the help says, as data: the usage text and the manual page are both
// rendered from it, so they cannot tell different stories.
struct OptionHelp {
  std::string_view name;        // "--count"
  std::string_view short_name;  // "-h"; empty when there is none
  std::string_view value_name;  // "TEXT"; empty when the option takes no value
  std::string text;             // its description; a '\n' in it is a space
  bool listed_in_usage;         // false for those shown only in the usage lines
  // The values it takes by name ("male", "female", "any"); empty for an
  // option whose value is a number or text, and for a flag.
  std::vector<std::string_view> named_values = {};
};

// An exit code and everything it means, its meanings joined.
struct ExitCodeHelp {
  int code;
  std::string meaning;
};

struct CliHelp {
  std::vector<std::string> usage_forms;       // each way to call it, after the program's name
  std::string_view summary;                   // what the program does
  std::vector<OptionHelp> options;            // every option in the help's order, "--" last
  std::vector<ExitCodeHelp> exit_codes;        // in order of code, each code once
};

const CliHelp& CliHelpContent();

// The usage text shown by --help and after a bad argument, rendered from
// CliHelpContent().
const char* CliUsage();

// The usage text of `help`, as CliUsage() renders the program's own.
std::string CliUsageText(const CliHelp& help);

// The usage text of `help`, as CliUsage() renders the program's own.
std::string CliUsageText(const CliHelp& help);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_COMMAND_LINE_H_
