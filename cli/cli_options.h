// The command line of ostrelle-cli:
//   ostrelle-cli [--count TEXT] [--unique] [--case as-is|title|upper]
//                [--format txt|csv|json] [--output PATH] [--lists DIR] [--seed SECONDS]
//   ostrelle-cli --check [--lists DIR]
//   ostrelle-cli --help | --version

#ifndef OSTRELLE_CLI_CLI_OPTIONS_H_
#define OSTRELLE_CLI_CLI_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/name_case.h"
#include "cli/output_formats.h"

namespace ostrelle {

struct CliOptions {
  int16_t name_count = 10;
  std::optional<std::string> output_path;  // standard output when absent
  std::string lists_folder = ".";
  std::optional<float> seed_value;         // the time of day when absent
  bool unique = false;                     // no full name twice in one run
  NameCase name_case = NameCase::kAsIs;
  OutputFormat format = OutputFormat::kTxt;
  bool check_lists = false;                // report on the lists, write no names
  bool show_help = false;
  bool show_version = false;
};

struct CliParse {
  CliOptions options;
  std::string error;  // empty when the arguments are good
};

// Reads the arguments after the program name. Options take their value as
// the next argument or after '=' (--count=25).
CliParse ParseCliArguments(const std::vector<std::string>& arguments);

// The usage text shown by --help and after a bad argument.
const char* CliUsage();

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_CLI_OPTIONS_H_
