#include "cli/cli_options.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/name_count.h"
#include "core/number_from_text.h"

namespace ostrelle {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Each setter takes an option's value (empty for an option without one) and
// returns an error message, or empty.
using OptionSetter = std::string (*)(const std::string& value, CliOptions* options);

std::string SetCount(const std::string& text, CliOptions* options) {
  if (!ReadNumber(text).has_digits) return "--count needs a number, not " + Quoted(text);
  const int16_t count = NameCountFromText(text);
  if (count < 1) {
    return "--count must be at least 1; " + Quoted(text) + " gives " + std::to_string(count);
  }
  options->name_count = count;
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

std::string SetUnique(const std::string&, CliOptions* options) {
  options->unique = true;
  return std::string();
}

std::string SetShowSeed(const std::string&, CliOptions* options) {
  options->show_seed = true;
  return std::string();
}

std::string SetCheck(const std::string&, CliOptions* options) {
  options->check_lists = true;
  return std::string();
}

std::string SetHelp(const std::string&, CliOptions* options) {
  options->show_help = true;
  return std::string();
}

std::string SetVersion(const std::string&, CliOptions* options) {
  options->show_version = true;
  return std::string();
}

struct OptionSpec {
  const char* name;
  const char* short_name;   // null when there is none
  bool takes_value;
  bool allowed_with_check;  // --check writes no names, so options that shape them conflict
  OptionSetter set;
};

// Every option, once.
constexpr OptionSpec kOptions[] = {
    {"--count", nullptr, true, false, SetCount},
    {"--sex", nullptr, true, true, SetSex},
    {"--unique", nullptr, false, false, SetUnique},
    {"--case", nullptr, true, false, SetCase},
    {"--format", nullptr, true, false, SetFormat},
    {"--output", nullptr, true, false, SetOutput},
    {"--lists", nullptr, true, true, SetLists},
    {"--set", nullptr, true, true, SetNameSet},
    {"--seed", nullptr, true, false, SetSeed},
    {"--show-seed", nullptr, false, false, SetShowSeed},
    {"--check", nullptr, false, true, SetCheck},
    {"--help", "-h", false, true, SetHelp},
    {"--version", nullptr, false, true, SetVersion},
};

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
    if (option == nullptr || (!option->takes_value && equals != std::string::npos)) {
      parse.error = "unknown argument " + Quoted(argument);
      break;
    }
    std::string value;
    if (!option->takes_value) {
      // No value to read.
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parse.error = std::string(option->name) + " needs a value";
      break;
    }
    parse.error = option->set(value, &parse.options);
    given.push_back(option);
  }
  if (parse.error.empty() && parse.options.check_lists) parse.error = CheckConflict(given);
  if (parse.error.empty() && WasGiven(given, "--set") && WasGiven(given, "--lists")) {
    parse.error = "--set and --lists both say which lists to read; give one of them";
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

const char* CliUsage() {
  return "usage: ostrelle-cli [--count TEXT] [--sex male|female|any] [--unique]\n"
         "                    [--case as-is|title|upper] [--format txt|csv|json] [--output PATH]\n"
         "                    [--lists DIR | --set NAME] [--seed SECONDS] [--show-seed] [--]\n"
         "       ostrelle-cli --check [--sex male|female|any] [--lists DIR | --set NAME]\n"
         "       ostrelle-cli --help | --version\n"
         "\n"
         "Writes random, realistic full names, one \"first last\" line each (CR LF),\n"
         "drawn in proportion to their frequency in LASTNAMES.TXT and FIRSTNAMES.TXT.\n"
         "\n"
         "  --count TEXT      how many names, 1 to 32767 (larger counts give 32767); default 10\n"
         "  --sex SEX         male (default), female (first names from FEMALEFIRSTNAMES.TXT)\n"
         "                    or any (a woman's or a man's name with equal chance each line)\n"
         "  --unique          no full name twice; the count may not exceed what the lists can give\n"
         "  --case CASE       as-is (the lists' bytes, default), title (\"James McDonald\") or upper\n"
         "  --format FORMAT   txt (\"first last\" lines, default), csv (first,last) or json\n"
         "  --output PATH     the file to create or replace; - or none: standard output\n"
         "  --lists DIR       the folder holding LASTNAMES.TXT and FIRSTNAMES.TXT; default .\n"
         "  --set NAME        the lists of a name set that comes with the program (us, nz, se,\n"
         "                    fi), from the folder \"lists\" beside it\n"
         "  --seed SECONDS    replay a run: its seed, as --show-seed gave it; default a seed\n"
         "                    from the system's randomness; the same seed, lists and options\n"
         "                    give the same names in every release\n"
         "  --show-seed       write the seed used to standard error, to replay the run\n"
         "  --check           report what the lists hold and what is wrong with them\n"
         "  --                end of the options\n"
         "\n"
         "Exit codes: 0 done (with --check: the lists --sex needs usable), 1 a name list\n"
         "could not be read or holds no names, 2 bad arguments or a --unique count the\n"
         "lists cannot give, 3 the output could not be written.\n";
}

}  // namespace ostrelle
