#include "cli/cli_options.h"

#include <cmath>
#include <optional>

#include "core/name_count.h"
#include "core/number_from_text.h"

namespace ostrelle {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Sets options->name_count from TEXT, read as the program reads its count
// prompt. Returns an error message, or empty.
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
  const NumberReading reading = ReadNumber(text);
  const float seed = static_cast<float>(reading.value);
  if (!reading.has_digits || !std::isfinite(seed)) {
    return "--seed needs a number of seconds, not " + Quoted(text);
  }
  options->seed_value = seed;
  return std::string();
}

std::string SetCase(const std::string& text, CliOptions* options) {
  const std::optional<NameCase> name_case = NameCaseFromText(text);
  if (!name_case) return "--case must be as-is, title or upper, not " + Quoted(text);
  options->name_case = *name_case;
  return std::string();
}

std::string SetFormat(const std::string& text, CliOptions* options) {
  const std::optional<OutputFormat> format = OutputFormatFromText(text);
  if (!format) return "--format must be txt, csv or json, not " + Quoted(text);
  options->format = *format;
  return std::string();
}

std::string SetOption(const std::string& name, const std::string& value, CliOptions* options) {
  if (name == "--count") return SetCount(value, options);
  if (name == "--seed") return SetSeed(value, options);
  if (name == "--case") return SetCase(value, options);
  if (name == "--format") return SetFormat(value, options);
  if (value.empty()) return name + " needs a non-empty value";
  if (name == "--output") {
    options->output_path = value;
  } else {
    options->lists_folder = value;
  }
  return std::string();
}

bool TakesValue(const std::string& name) {
  return name == "--count" || name == "--output" || name == "--lists" || name == "--seed" ||
         name == "--case" || name == "--format";
}

// A check writes no names, so an option that shapes them would be ignored
// without a word; saying so is kinder than a silent surprise.
std::string CheckConflict(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    const std::string name = argument.substr(0, argument.find('='));
    if (name == "--count" || name == "--output" || name == "--seed" || name == "--case" ||
        name == "--format" || name == "--unique") {
      return "--check writes no names and takes only --lists, not " + name;
    }
  }
  return std::string();
}

}  // namespace

CliParse ParseCliArguments(const std::vector<std::string>& arguments) {
  CliParse parse;
  for (size_t i = 0; i < arguments.size() && parse.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      parse.options.show_help = true;
      continue;
    }
    if (argument == "--version") {
      parse.options.show_version = true;
      continue;
    }
    if (argument == "--unique") {
      parse.options.unique = true;
      continue;
    }
    if (argument == "--check") {
      parse.options.check_lists = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (!TakesValue(name)) {
      parse.error = "unknown argument " + Quoted(argument);
      break;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parse.error = name + " needs a value";
      break;
    }
    parse.error = SetOption(name, value, &parse.options);
  }
  if (parse.error.empty() && parse.options.check_lists) parse.error = CheckConflict(arguments);
  return parse;
}

const char* CliUsage() {
  return "usage: ostrelle-cli [--count TEXT] [--unique] [--case as-is|title|upper]\n"
         "                    [--format txt|csv|json] [--output PATH] [--lists DIR] [--seed SECONDS]\n"
         "       ostrelle-cli --check [--lists DIR]\n"
         "       ostrelle-cli --help | --version\n"
         "\n"
         "Writes random, realistic full names, one \"first last\" line each (CR LF),\n"
         "drawn in proportion to their frequency in LASTNAMES.TXT and FIRSTNAMES.TXT.\n"
         "\n"
         "  --count TEXT      how many names, 1 to 32767 (larger counts give 32767); default 10\n"
         "  --unique          no full name twice; the count may not exceed what the lists can give\n"
         "  --case CASE       as-is (the lists' bytes, default), title (\"James McDonald\") or upper\n"
         "  --format FORMAT   txt (\"first last\" lines, default), csv (first,last) or json\n"
         "  --output PATH     the file to create or replace; default standard output\n"
         "  --lists DIR       the folder holding LASTNAMES.TXT and FIRSTNAMES.TXT; default .\n"
         "  --seed SECONDS    replay a run: its seed, in seconds since midnight;\n"
         "                    default the local time of day; the same seed, lists and options\n"
         "                    give the same names in every release\n"
         "  --check           report what the two lists hold and what is wrong with them\n"
         "\n"
         "Exit codes: 0 written (or, with --check, both lists usable), 1 a name list could\n"
         "not be read or holds no names, 2 bad arguments or a --unique count the lists\n"
         "cannot give, 3 the output could not be written.\n";
}

}  // namespace ostrelle
