#include "cli/cli_options.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>

#include "cli/exit_codes.h"
#include "cli/quoted_text.h"
#include "core/number_from_text.h"

namespace ostrelle {
namespace {

// Each setter takes an option's value and returns an error message, or empty.
using OptionSetter = std::string (*)(const std::string& value, CliOptions* options);

// A rounded count as the messages give it: whole while it is exact.
std::string CountText(long double count) {
  if (count >= -static_cast<long double>(kMaxCliNameCount) && count <= kMaxCliNameCount) {
    return std::to_string(static_cast<int64_t>(count));
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.6Lg", count);
  return text;
}

std::string SetCount(const std::string& text, CliOptions* options) {
  const NumberReading reading = ReadNumber(text);
  if (!reading.has_digits) return "--count needs a number, not " + Quoted(text);
  // Read as the Windows program reads its prompt (NameCountFromText), but
  // not held in its 16 bits: rounded to the nearest whole number, ties to
  // even, from the whole extended-precision value.
  const long double count = std::nearbyint(reading.value);
  if (count < 1) {
    return "--count must be at least 1; " + Quoted(text) + " gives " + CountText(count);
  }
  if (count > kMaxCliNameCount) {
    return "--count " + Quoted(text) + " is more than " + std::to_string(kMaxCliNameCount) +
           " (2^53), the most names one run writes";
  }
  options->name_count = static_cast<int64_t>(count);
  return std::string();
}

// A whole number of decimal digits only, at most kMaxCliNameCount.
std::optional<int64_t> PartNumber(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;  // 2^53 has 16 digits
  int64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > kMaxCliNameCount) return std::nullopt;
  return number;
}

std::string SetPart(const std::string& text, CliOptions* options) {
  const size_t slash = text.find('/');
  const std::optional<int64_t> part =
      slash == std::string::npos ? std::nullopt : PartNumber(std::string_view(text).substr(0, slash));
  const std::optional<int64_t> parts =
      slash == std::string::npos ? std::nullopt : PartNumber(std::string_view(text).substr(slash + 1));
  if (!part || !parts) {
    return "--part must be I/N, part I of N parts, each a whole number from 1 to " +
           std::to_string(kMaxCliNameCount) + ", not " + Quoted(text);
  }
  if (*part < 1 || *part > *parts) {
    return "--part I/N needs 1 <= I <= N: " + Quoted(text) + " names no part of the run";
  }
  options->part = *part;
  options->parts = *parts;
  return std::string();
}

std::string SetSeed(const std::string& text, CliOptions* options) {
  if (!ReadNumber(text).has_digits) return "--seed needs a number of seconds, not " + Quoted(text);
  options->seed_value = SeedFromText(text);
  if (!options->seed_value) {
    return "--seed " + Quoted(text) + " is out of range: a seed lies between -" +
           SeedText(FLT_MAX) + " and " + SeedText(FLT_MAX);
  }
  return std::string();
}

std::string SetCase(const std::string& text, CliOptions* options) {
  const std::optional<NameCase> name_case = NameCaseFromText(text);
  if (!name_case) return "--case must be as-is, title or upper, not " + Quoted(text);
  options->name_case = *name_case;
  return std::string();
}

std::string SetSex(const std::string& text, CliOptions* options) {
  const std::optional<SexChoice> sex = SexChoiceFromText(text);
  if (!sex) return "--sex must be male, female or any, not " + Quoted(text);
  options->sex = *sex;
  return std::string();
}

std::string SetFormat(const std::string& text, CliOptions* options) {
  const std::optional<OutputFormat> format = OutputFormatFromText(text);
  if (!format) return "--format must be txt, csv or json, not " + Quoted(text);
  options->format = *format;
  return std::string();
}

std::string SetOutput(const std::string& path, CliOptions* options) {
  if (path.empty()) return "--output needs a non-empty value";
  // "-" is standard output, as in other tools; ./- is a file of that name.
  options->output_path = path == "-" ? std::nullopt : std::optional<std::string>(path);
  return std::string();
}

std::string SetLists(const std::string& folder, CliOptions* options) {
  if (folder.empty()) return "--lists needs a non-empty value";
  options->lists_folder = folder;
  return std::string();
}

std::string SetNameSet(const std::string& name, CliOptions* options) {
  if (name.empty()) return "--set needs a non-empty value";
  options->set_name = name;
  return std::string();
}

struct OptionSpec {
  const char* name;
  const char* short_name;   // null when there is none
  const char* value_name;   // what the help calls its value; null when it takes none
  bool allowed_with_check;  // --check writes no names, so options that shape them conflict
  OptionSetter set;         // null for a flag
  bool CliOptions::*flag;   // what a flag turns on; null for an option with a value
  const char* help;         // its description, '\n' where --help breaks the line
  bool listed_in_usage;     // --help and --version show only in the usage lines above the list
};

// Every option, once, in the order the help lists them.
constexpr OptionSpec kOptions[] = {
    {"--count", nullptr, "TEXT", false, SetCount, nullptr,
     "how many names, 1 to 9007199254740992 (2^53); default 10", true},
    {"--sex", nullptr, "SEX", true, SetSex, nullptr,
     "male (default), female (first names from FEMALEFIRSTNAMES.TXT)\n"
     "or any (a woman's or a man's name with equal chance each line)",
     true},
    {"--unique", nullptr, nullptr, false, nullptr, &CliOptions::unique,
     "no full name twice; the count may not exceed what the lists can give", true},
    {"--case", nullptr, "CASE", false, SetCase, nullptr,
     "as-is (the lists' bytes, default), title (\"James McDonald\") or upper", true},
    {"--format", nullptr, "FORMAT", false, SetFormat, nullptr,
     "txt (\"first last\" lines, default), csv (first,last) or json", true},
    {"--output", nullptr, "PATH", false, SetOutput, nullptr,
     "the file to create or replace; - or none: standard output", true},
    {"--lists", nullptr, "DIR", true, SetLists, nullptr,
     "the folder holding LASTNAMES.TXT and FIRSTNAMES.TXT; default .", true},
    {"--set", nullptr, "NAME", true, SetNameSet, nullptr,
     "the lists of a name set that comes with the program (us, nz, se,\n"
     "fi), from the folder \"lists\" beside it",
     true},
    {"--seed", nullptr, "SECONDS", false, SetSeed, nullptr,
     "replay a run: its seed, as --show-seed gave it; default a seed\n"
     "from the system's randomness; the same seed, lists and options\n"
     "give the same names in every release",
     true},
    {"--show-seed", nullptr, nullptr, false, nullptr, &CliOptions::show_seed,
     "write the seed used to standard error, to replay the run", true},
    {"--part", nullptr, "I/N", false, SetPart, nullptr,
     "write only part I of the run cut into N parts of consecutive lines;\n"
     "the N parts joined in order are the whole run (needs --seed)",
     true},
    {"--quiet", nullptr, nullptr, false, nullptr, &CliOptions::quiet,
     "show no progress on standard error (shown for runs of more than\n"
     "a second that write a file, when standard error is a terminal)",
     true},
    {"--check", nullptr, nullptr, true, nullptr, &CliOptions::check_lists,
     "report what the lists hold and what is wrong with them", true},
    {"--help", "-h", nullptr, true, nullptr, &CliOptions::show_help, "write this help and end",
     false},
    {"--version", nullptr, nullptr, true, nullptr, &CliOptions::show_version,
     "write the program's version and end", false},
};

// The parser reads a value for an option that names one and hands it to the
// setter, and turns a flag on otherwise: each option must be one or the other.
constexpr bool EveryOptionIsAFlagOrTakesAValue() {
  for (const OptionSpec& option : kOptions) {
    const bool flag = option.flag != nullptr;
    if (flag == (option.value_name != nullptr) || flag == (option.set != nullptr)) return false;
  }
  return true;
}
static_assert(EveryOptionIsAFlagOrTakesAValue(),
              "an option is a flag, or has a setter and a value name");

// "--" is no option of the table: it ends them, and nothing may follow it.
constexpr OptionHelp kEndOfOptionsHelp = {"--", "", "", "end of the options", true};

// Each way to call the program, after its name; '\n' where --help breaks the line.
constexpr std::string_view kUsageForms[] = {
    "[--count TEXT] [--sex male|female|any] [--unique]\n"
    "[--case as-is|title|upper] [--format txt|csv|json] [--output PATH]\n"
    "[--lists DIR | --set NAME] [--seed SECONDS] [--show-seed]\n"
    "[--part I/N] [--quiet] [--]",
    "--check [--sex male|female|any] [--lists DIR | --set NAME]",
    "--help | --version",
};

constexpr std::string_view kSummary =
    "Writes random, realistic full names, one \"first last\" line each (CR LF),\n"
    "drawn in proportion to their frequency in LASTNAMES.TXT and FIRSTNAMES.TXT.";

// Each code once, with every meaning the table gives it: "1 a name list
// could not be read, ..., or memory ran out".
std::vector<ExitCodeHelp> ExitCodesByCode() {
  std::vector<ExitCodeHelp> codes;
  for (const ExitCodeMeaning& row : kCliExitCodes) {
    if (!codes.empty() && codes.back().code == row.code) {
      codes.back().meaning += ", or " + std::string(row.meaning);
    } else {
      codes.push_back({row.code, std::string(row.meaning)});
    }
  }
  return codes;
}

CliHelp MakeCliHelp() {
  CliHelp help;
  help.usage_forms.assign(std::begin(kUsageForms), std::end(kUsageForms));
  help.summary = kSummary;
  for (const OptionSpec& option : kOptions) {
    help.options.push_back({option.name, option.short_name ? option.short_name : "",
                            option.value_name ? option.value_name : "", option.help,
                            option.listed_in_usage});
  }
  help.options.push_back(kEndOfOptionsHelp);
  help.exit_codes = ExitCodesByCode();
  return help;
}

// The help's lines run to about 80 columns, broken by hand where the text
// is fixed; the exit codes' sentence is joined from its table and broken here.
constexpr size_t kUsageWidth = 80;

// Breaks `text` between words into lines of at most kUsageWidth columns,
// each ending in '\n'.
std::string WrappedToUsageWidth(const std::string& text) {
  std::string wrapped;
  size_t line_length = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const size_t word_length = end - start;
    if (line_length > 0 && line_length + 1 + word_length > kUsageWidth) {
      wrapped += '\n';
      line_length = 0;
    } else if (line_length > 0) {
      wrapped += ' ';
      ++line_length;
    }
    wrapped.append(text, start, word_length);
    line_length += word_length;
    start = end + 1;
  }
  return wrapped + '\n';
}

// Puts `indent` before every line of `text` after the first.
std::string IndentedAfterFirstLine(std::string_view text, const std::string& indent) {
  std::string indented;
  for (const char c : text) {
    indented += c;
    if (c == '\n') indented += indent;
  }
  return indented;
}

std::string RenderUsage(const CliHelp& help) {
  // Descriptions start in the same column as the usage lines' options.
  const std::string usage_start = "usage: ostrelle-cli ";
  const std::string indent(usage_start.size(), ' ');
  std::string usage;
  for (size_t i = 0; i < help.usage_forms.size(); ++i) {
    usage += i == 0 ? usage_start : "       ostrelle-cli ";
    usage += IndentedAfterFirstLine(help.usage_forms[i], indent) + "\n";
  }
  usage += "\n" + std::string(help.summary) + "\n\n";
  for (const OptionHelp& option : help.options) {
    if (!option.listed_in_usage) continue;
    std::string term = "  " + std::string(option.name);
    if (!option.value_name.empty()) term += " " + std::string(option.value_name);
    term.resize(std::max(term.size() + 1, indent.size()), ' ');
    usage += term + IndentedAfterFirstLine(option.text, indent) + "\n";
  }
  std::string exit_codes = "Exit codes:";
  for (const ExitCodeHelp& exit_code : help.exit_codes) {
    // Semicolons part the codes, as a code's meanings may hold commas.
    exit_codes += " " + std::to_string(exit_code.code) + " " + exit_code.meaning +
                  (&exit_code == &help.exit_codes.back() ? "." : ";");
  }
  return usage + "\n" + WrappedToUsageWidth(exit_codes);
}

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name || (option.short_name != nullptr && name == option.short_name)) {
      return &option;
    }
  }
  return nullptr;
}

// A check writes no names, so an option that shapes them would be ignored
// without a word; saying so is kinder than a silent surprise.
std::string CheckConflict(const std::vector<const OptionSpec*>& given) {
  for (const OptionSpec* option : given) {
    if (!option->allowed_with_check) {
      return std::string("--check writes no names and takes only --lists, --set or --sex, not ") +
             option->name;
    }
  }
  return std::string();
}

bool WasGiven(const std::vector<const OptionSpec*>& given, const char* name) {
  for (const OptionSpec* option : given) {
    if (std::strcmp(option->name, name) == 0) return true;
  }
  return false;
}

}  // namespace

CliParse ParseCliArguments(const std::vector<std::string>& arguments) {
  CliParse parse;
  std::vector<const OptionSpec*> given;
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size() && parse.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended) {
      parse.error = "ostrelle-cli takes no arguments after --, not " + Quoted(argument);
      break;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const OptionSpec* option = FindOption(argument.substr(0, equals));
    const bool takes_value = option != nullptr && option->value_name != nullptr;
    if (option == nullptr || (!takes_value && equals != std::string::npos)) {
      parse.error = "unknown argument " + Quoted(argument);
      break;
    }
    std::string value;
    if (!takes_value) {
      // No value to read.
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parse.error = std::string(option->name) + " needs a value";
      break;
    }
    if (option->flag != nullptr) {
      parse.options.*option->flag = true;
    } else {
      parse.error = option->set(value, &parse.options);
    }
    given.push_back(option);
  }
  if (parse.error.empty() && parse.options.check_lists) parse.error = CheckConflict(given);
  if (parse.error.empty() && WasGiven(given, "--set") && WasGiven(given, "--lists")) {
    parse.error = "--set and --lists both say which lists to read; give one of them";
  }
  if (parse.error.empty() && WasGiven(given, "--part") && parse.options.unique) {
    parse.error =
        "--part cannot be used with --unique: each part would have to know every other "
        "part's names to leave them out";
  }
  if (parse.error.empty() && WasGiven(given, "--part") && !parse.options.seed_value) {
    parse.error = "--part needs --seed: the parts make up one run only when they share its seed";
  }
  return parse;
}

std::optional<float> SeedFromText(std::string_view text) {
  const NumberReading reading = ReadNumber(text);
  // Every value beyond a float's range is refused alike, whether it is just
  // past it or too large even for the reader, which would give 2^127.
  const float seed = static_cast<float>(reading.value);
  if (!reading.has_digits || reading.overflowed || !std::isfinite(seed)) return std::nullopt;
  return seed;
}

std::string SeedText(float seed) {
  // Nine significant digits always tell two floats apart; fewer often do,
  // and read better.
  const auto reads_back = [seed](const char* text) {
    const std::optional<float> read_back = SeedFromText(text);
    return read_back && *read_back == seed && std::signbit(*read_back) == std::signbit(seed);
  };
  char text[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(seed));
    if (reads_back(text)) break;
  }
  // Whole seconds of a day read better as 86400 than as 8.64e+04.
  char whole[64];
  if (std::strchr(text, 'e') != nullptr && std::fabs(seed) < 1e9f) {
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(seed));
    if (reads_back(whole)) return whole;
  }
  return text;
}

const CliHelp& CliHelpContent() {
  static const CliHelp help = MakeCliHelp();
  return help;
}

const char* CliUsage() {
  static const std::string usage = RenderUsage(CliHelpContent());
  return usage.c_str();
}

}  // namespace ostrelle
