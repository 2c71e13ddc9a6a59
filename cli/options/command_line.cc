#include "cli/options/command_line.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <variant>

#include "cli/options/count_text.h"
#include "cli/options/did_you_mean.h"
#include "cli/options/exit_codes.h"
#include "cli/options/quoted_text.h"
#include "core/number_from_text.h"
#include "ostrelle/name_set_names.h"

namespace ostrelle {
namespace {

// Each setter takes an option's value and returns an error message, or empty.
using OptionSetter = std::string (*)(const std::string& value, CliOptions* options);

std::string SetCount(const std::string& text, CliOptions* options) {
  const CountReading reading = ReadCountText(text, kMaxCliNameCount);
  switch (reading.problem) {
    case CountTextProblem::kNone:
      options->name_count = reading.count;
      return std::string();
    case CountTextProblem::kNotAWholeNumber:
      return "--count takes a whole number, such as 25, 1_000_000 or 1e6, not " + Quoted(text);
    case CountTextProblem::kBelowOne:
      return "--count must be at least 1, not " + Quoted(text);
    case CountTextProblem::kTooLarge:
      break;
  }
  return "--count " + Quoted(text) + " is more than " + std::to_string(kMaxCliNameCount) +
         " (2^53), the most names one run writes";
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

std::string SetOutput(const std::string& path, CliOptions* options) {
  // "-" is standard output, as in other tools; ./- is a file of that name.
  options->output_path = path == "-" ? std::nullopt : std::optional<std::string>(path);
  return std::string();
}

std::string SetLists(const std::string& folder, CliOptions* options) {
  options->lists_folder = folder;
  options->lists_folder_given = true;
  return std::string();
}

std::string SetNameSet(const std::string& name, CliOptions* options) {
  options->set_name = name;
  return std::string();
}

// What an option takes after its name.
enum class ValueKind {
  kNothing,     // a flag
  kNumber,      // a number, which the option's own reader judges and names the fault in
  kText,        // a path or a name: any text but the empty one
  kNamedValue,  // one of the option's named values
};

// The settings that options with named values choose; each type is the
// setting of one option, and Store says which.
using NamedSetting = std::variant<SexChoice, NameCase, OutputFormat, TextEncoding, LineEnd>;

void Store(SexChoice sex, CliOptions* options) { options->sex = sex; }
void Store(NameCase name_case, CliOptions* options) { options->style.name_case = name_case; }
void Store(OutputFormat format, CliOptions* options) { options->style.format = format; }
void Store(TextEncoding encoding, CliOptions* options) { options->style.encoding = encoding; }
void Store(LineEnd line_end, CliOptions* options) { options->style.line_end = line_end; }

struct NamedValue {
  std::string_view name;           // as it is typed: "female"
  NamedSetting setting;            // what it chooses
  std::string_view note;           // what --help says of it after its name; empty for nothing
};

// The named values of one option, in the order the help gives them.
struct NamedValues {
  const NamedValue* first = nullptr;
  size_t count = 0;
  constexpr const NamedValue* begin() const { return first; }
  constexpr const NamedValue* end() const { return first + count; }
};

constexpr NamedValue kSexValues[] = {
    {"male", SexChoice::kMale, "(default)"},
    {"female", SexChoice::kFemale, "(first names from FEMALEFIRSTNAMES.TXT)"},
    {"any", SexChoice::kAny, "(a woman's or a man's name with equal chance each line)"},
};

constexpr NamedValue kCaseValues[] = {
    {"as-is", NameCase::kAsIs, "(the lists' capitals, default)"},
    {"title", NameCase::kTitle, "(\"James McDonald\")"},
    {"upper", NameCase::kUpper, ""},
};

constexpr NamedValue kFormatValues[] = {
    {"txt", OutputFormat::kTxt, "(\"first last\" lines, default)"},
    {"csv", OutputFormat::kCsv, "(first,last)"},
    {"json", OutputFormat::kJson, "(an array)"},
    {"jsonl", OutputFormat::kJsonl, "(JSON Lines: an object a line)"},
};

constexpr NamedValue kEncodingValues[] = {
    {"utf-8", TextEncoding::kUtf8, "(default)"},
    {"windows-1252", TextEncoding::kWindows1252,
     "(the lists' own bytes, as the Windows program writes them); json and jsonl are "
     "always UTF-8"},
};

// The help says both systems' defaults, so that it reads the same wherever
// it is shown.
constexpr NamedValue kLineEndValues[] = {
    {"lf", LineEnd::kLf, "(default on Linux and other POSIX systems)"},
    {"crlf", LineEnd::kCrLf, "(default on Windows)"},
};

struct OptionValue {
  ValueKind kind;
  const char* value_name;   // what the help calls its value; null for a flag
  bool CliOptions::*flag;   // kNothing: what the flag turns on
  OptionSetter set;         // kNumber, kText: reads the value into the options
  NamedValues named;        // kNamedValue
};

constexpr OptionValue Flag(bool CliOptions::*flag) {
  return {ValueKind::kNothing, nullptr, flag, nullptr, {}};
}
constexpr OptionValue Number(const char* value_name, OptionSetter read) {
  return {ValueKind::kNumber, value_name, nullptr, read, {}};
}
constexpr OptionValue Text(const char* value_name, OptionSetter store) {
  return {ValueKind::kText, value_name, nullptr, store, {}};
}
template <size_t kCount>
constexpr OptionValue OneOf(const char* value_name, const NamedValue (&values)[kCount]) {
  return {ValueKind::kNamedValue, value_name, nullptr, nullptr, {values, kCount}};
}

struct OptionSpec {
  const char* name;
  const char* short_name;   // null when there is none
  OptionValue takes;
  bool allowed_with_check;  // --check writes no names, so options that shape them conflict
  // Its description, which --help wraps to its width; null for an option
  // with named values, whose description is the list of them.
  const char* help;
  bool listed_in_usage;     // --help and --version show only in the usage lines above the list
};

// Every option, once, in the order the help lists them.
constexpr OptionSpec kOptions[] = {
    {"--count", "-n", Number("COUNT", SetCount), false,
     "how many names, a whole number from 1 to 9007199254740992 (2^53), "
     "such as 25, 1_000_000 or 1e6; default 10",
     true},
    {"--sex", nullptr, OneOf("SEX", kSexValues), true, nullptr, true},
    {"--unique", "-u", Flag(&CliOptions::unique), false,
     "no full name twice; the count may not exceed what the lists can give", true},
    {"--case", nullptr, OneOf("CASE", kCaseValues), false, nullptr, true},
    {"--format", "-f", OneOf("FORMAT", kFormatValues), false, nullptr, true},
    {"--encoding", nullptr, OneOf("ENC", kEncodingValues), false, nullptr, true},
    {"--line-end", nullptr, OneOf("END", kLineEndValues), false, nullptr, true},
    {"--output", "-o", Text("PATH", SetOutput), false,
     "the file to create or replace; - or none: standard output", true},
    {"--lists", nullptr, Text("DIR", SetLists), true,
     "the folder holding LASTNAMES.TXT and FIRSTNAMES.TXT; with neither --lists "
     "nor --set, the current folder when it holds the lists the run needs, "
     "else the set us that came with the program",
     true},
    {"--set", nullptr, Text("NAME", SetNameSet), true,
     "the lists of a name set that comes with the program (" OSTRELLE_NAME_SET_NAMES "), "
     "from the folder \"lists\" beside it or the one it was installed in",
     true},
    {"--seed", nullptr, Number("SECONDS", SetSeed), false,
     "replay a run: its seed, as --show-seed gave it; default a whole number "
     "from the system's randomness; the same seed, lists and options give the "
     "same names in every release",
     true},
    {"--show-seed", nullptr, Flag(&CliOptions::show_seed), false,
     "write the seed used to standard error, to replay the run", true},
    {"--part", nullptr, Number("I/N", SetPart), false,
     "write only part I of the run cut into N parts of consecutive lines; the "
     "N parts joined in order are the whole run (needs --seed)",
     true},
    {"--quiet", "-q", Flag(&CliOptions::quiet), false,
     "show no progress on standard error (shown for runs of more than\n"
     "a second when standard error is a terminal, unless the names go\n"
     "to that same terminal)",
     true},
    {"--check", nullptr, Flag(&CliOptions::check_lists), true,
     "report what the lists hold and what is wrong with them", true},
    {"--help", "-h", Flag(&CliOptions::show_help), true, "write this help and end", false},
    {"--version", "-V", Flag(&CliOptions::show_version), true,
     "write the program's version and end", false},
};

// An option's named values choose one setting, so they hold settings of one
// type, under names it tells apart.
constexpr bool NamedValuesAreOneSettingsNames(NamedValues values) {
  if (values.count == 0) return false;
  for (const NamedValue& value : values) {
    if (value.name.empty() || value.setting.index() != values.first->setting.index()) return false;
    for (const NamedValue* other = values.begin(); other != &value; ++other) {
      if (other->name == value.name) return false;
    }
  }
  return true;
}

// The parser and the help read each row by what it takes, so a row must
// hold exactly what its kind needs.
constexpr bool SaysWhatItTakes(const OptionSpec& option) {
  const OptionValue& takes = option.takes;
  const bool flag = takes.kind == ValueKind::kNothing;
  const bool named = takes.kind == ValueKind::kNamedValue;
  if (flag != (takes.flag != nullptr) || flag == (takes.value_name != nullptr)) return false;
  if ((flag || named) != (takes.set == nullptr)) return false;
  if (named != (option.help == nullptr)) return false;
  if (named ? !NamedValuesAreOneSettingsNames(takes.named) : takes.named.count != 0) return false;
  return true;
}
template <size_t kCount>
constexpr bool EveryOptionSaysWhatItTakes(const OptionSpec (&options)[kCount]) {
  for (const OptionSpec& option : options) {
    if (!SaysWhatItTakes(option)) return false;
  }
  return true;
}

// Rows that the checks above must refuse, so that a check that has gone
// slack fails the build instead of letting such a row through.
constexpr NamedValue kRepeatedName[] = {{"txt", OutputFormat::kTxt, ""},
                                        {"txt", OutputFormat::kCsv, ""}};
constexpr NamedValue kEmptyName[] = {{"", OutputFormat::kTxt, ""}};
constexpr NamedValue kTwoSettings[] = {{"txt", OutputFormat::kTxt, ""},
                                       {"male", SexChoice::kMale, ""}};
static_assert(!NamedValuesAreOneSettingsNames({}), "no named values");
static_assert(!NamedValuesAreOneSettingsNames({kRepeatedName, 2}), "a name given twice");
static_assert(!NamedValuesAreOneSettingsNames({kEmptyName, 1}), "an empty name");
static_assert(!NamedValuesAreOneSettingsNames({kTwoSettings, 2}), "values of two settings");
constexpr OptionSpec kFlagWithAValueName = {
    "--x", nullptr, {ValueKind::kNothing, "X", &CliOptions::quiet, nullptr, {}}, false, "", true};
constexpr OptionSpec kFlagWithoutItsSetting = {
    "--x", nullptr, {ValueKind::kNothing, nullptr, nullptr, nullptr, {}}, false, "", true};
constexpr OptionSpec kTextWithoutASetter = {"--x", nullptr, Text("X", nullptr), false, "", true};
constexpr OptionSpec kNamedValuesWithHelp = {"--x", nullptr, OneOf("X", kFormatValues), false, "",
                                             true};
constexpr OptionSpec kNamedValuesWithNone = {
    "--x", nullptr, {ValueKind::kNamedValue, "X", nullptr, nullptr, {}}, false, nullptr, true};
constexpr OptionSpec kNumberWithNamedValues = {
    "--x", nullptr, {ValueKind::kNumber, "X", nullptr, SetSeed, {kFormatValues, 3}}, false, "",
    true};
static_assert(SaysWhatItTakes({"--x", nullptr, Flag(&CliOptions::quiet), false, "", true}),
              "a good row is taken");
static_assert(!SaysWhatItTakes(kFlagWithAValueName) && !SaysWhatItTakes(kFlagWithoutItsSetting) &&
                  !SaysWhatItTakes(kTextWithoutASetter) && !SaysWhatItTakes(kNamedValuesWithHelp) &&
                  !SaysWhatItTakes(kNamedValuesWithNone) && !SaysWhatItTakes(kNumberWithNamedValues),
              "rows that do not hold what their kind needs are refused");
constexpr OptionSpec kOneRowAmiss[] = {{"--x", nullptr, Flag(&CliOptions::quiet), false, "", true},
                                       kTextWithoutASetter};
static_assert(!EveryOptionSaysWhatItTakes(kOneRowAmiss), "a table with a row amiss is refused");

static_assert(EveryOptionSaysWhatItTakes(kOptions),
              "a flag names what it turns on; an option with a value has a value name and "
              "a setter, or named values of one setting and no help of its own");

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name || (option.short_name != nullptr && name == option.short_name)) {
      return &option;
    }
  }
  return nullptr;
}

// The long options' names without their "--", for suggestions.
std::vector<std::string_view> LongNamesWithoutDashes() {
  std::vector<std::string_view> names;
  for (const OptionSpec& option : kOptions) names.push_back(std::string_view(option.name).substr(2));
  return names;
}

// "unknown option '--coutn'; did you mean '--count'?": `typed` is the
// option as given, `word` what is compared with the long names.
std::string UnknownOption(std::string_view typed, std::string_view word) {
  std::vector<std::string> suggested;
  for (const std::string_view name : NearestNames(word, LongNamesWithoutDashes())) {
    suggested.push_back("--" + std::string(name));
  }
  return "unknown option " + Quoted(std::string(typed)) +
         DidYouMean(std::vector<std::string_view>(suggested.begin(), suggested.end()));
}

// "a, b or c": the names of `values`, with each one's note after it for the
// help.
std::string ValueListText(NamedValues values, bool for_help) {
  std::string text;
  for (const NamedValue& value : values) {
    if (&value != values.begin()) text += &value == values.end() - 1 ? " or " : ", ";
    text += value.name;
    if (for_help && !value.note.empty()) text += " " + std::string(value.note);
  }
  return text;
}

// How the usage lines show what an option takes: "male|female|any", "PATH".
std::string UsageValueText(const OptionValue& takes) {
  if (takes.kind != ValueKind::kNamedValue) return takes.value_name;
  std::string text;
  for (const NamedValue& value : takes.named) {
    if (!text.empty()) text += '|';
    text += value.name;
  }
  return text;
}

std::string ChooseNamedValue(const OptionSpec& option, const std::string& text,
                             CliOptions* options) {
  for (const NamedValue& value : option.takes.named) {
    if (value.name == text) {
      std::visit([options](auto setting) { Store(setting, options); }, value.setting);
      return std::string();
    }
  }
  std::vector<std::string_view> names;
  for (const NamedValue& value : option.takes.named) names.push_back(value.name);
  return std::string(option.name) + " must be " + ValueListText(option.takes.named, false) +
         ", not " + Quoted(text) + DidYouMean(NearestNames(text, names));
}

// Puts what `option` takes into `options`: turns a flag on, or reads `value`.
std::string TakeValue(const OptionSpec& option, const std::string& value, CliOptions* options) {
  const OptionValue& takes = option.takes;
  if (takes.kind == ValueKind::kNothing) {
    options->*takes.flag = true;
    return std::string();
  }
  if (takes.kind == ValueKind::kNamedValue) return ChooseNamedValue(option, value, options);
  if (takes.kind == ValueKind::kText && value.empty()) {
    return std::string(option.name) + " needs a non-empty value";
  }
  return takes.set(value, options);
}

// "--" is no option of the table: it ends them, and nothing may follow it.
constexpr std::string_view kEndOfOptions = "--";

// Each way to call the program, after its name; '\n' where --help breaks the
// line. Each option that takes a value is followed by what it takes, and
// one in brackets is preceded by its short form (WithValuesShown), so the
// forms name only the options.
constexpr std::string_view kUsageForms[] = {
    "[--count] [--sex] [--unique]\n"
    "[--case] [--format]\n"
    "[--encoding] [--line-end]\n"
    "[--output] [--lists | --set] [--quiet]\n"
    "[--seed] [--show-seed] [--part] [--]",
    "--check [--sex] [--lists | --set]",
    "-h | --help | -V | --version",
};

// `form` with what each option in it takes after its name, and an option
// in brackets with its short form first: "[--sex]" is
// "[--sex male|female|any]", "[--output]" "[-o|--output PATH]".
std::string WithValuesShown(std::string_view form) {
  const auto in_option_name = [](char c) { return c == '-' || (c >= 'a' && c <= 'z'); };
  std::string shown;
  size_t start = 0;
  while (start < form.size()) {
    if (!in_option_name(form[start])) {
      shown += form[start++];
      continue;
    }
    size_t end = start;
    while (end < form.size() && in_option_name(form[end])) ++end;
    const std::string_view word = form.substr(start, end - start);
    const OptionSpec* option = FindOption(word);
    if (option != nullptr && option->short_name != nullptr && start > 0 &&
        form[start - 1] == '[' && word == option->name) {
      shown += std::string(option->short_name) + "|";
    }
    shown += word;
    if (option != nullptr && option->takes.kind != ValueKind::kNothing) {
      shown += " " + UsageValueText(option->takes);
    }
    start = end;
  }
  return shown;
}

constexpr std::string_view kSummary =
    "Writes random, realistic full names, one \"first last\" line each,\n"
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
  for (const std::string_view form : kUsageForms) help.usage_forms.push_back(WithValuesShown(form));
  help.summary = kSummary;
  for (const OptionSpec& option : kOptions) {
    const OptionValue& takes = option.takes;
    const bool named = takes.kind == ValueKind::kNamedValue;
    OptionHelp option_help = {option.name, option.short_name ? option.short_name : "",
                              takes.value_name ? takes.value_name : "",
                              named ? ValueListText(takes.named, true) : option.help,
                              option.listed_in_usage};
    for (const NamedValue& value : takes.named) option_help.named_values.push_back(value.name);
    help.options.push_back(std::move(option_help));
  }
  help.options.push_back({kEndOfOptions, "", "", "end of the options", true});
  help.exit_codes = ExitCodesByCode();
  return help;
}

// The help's lines run to at most 80 columns: the usage forms and the
// summary are broken by hand, the rest is wrapped here.
constexpr size_t kUsageWidth = 80;
// Where the options' descriptions start; a longer term has its description
// on the next line.
constexpr size_t kDescriptionColumn = 24;

// Breaks `text` between words into lines of at most kUsageWidth columns,
// the first starting at column `first_column`, the others indented to
// `indent`; each line ends in '\n'. A '\n' in `text` is a space.
std::string Wrapped(std::string_view text, size_t first_column, size_t indent) {
  std::string wrapped;
  size_t column = first_column;
  bool line_empty = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    const size_t word_length = end - start;
    if (word_length > 0) {
      if (!line_empty && column + 1 + word_length > kUsageWidth) {
        wrapped += '\n' + std::string(indent, ' ');
        column = indent;
        line_empty = true;
      }
      if (!line_empty) {
        wrapped += ' ';
        ++column;
      }
      wrapped.append(text.substr(start, word_length));
      column += word_length;
      line_empty = false;
    }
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

// "  -n, --count COUNT", "      --sex SEX": long names in one column.
std::string OptionTerm(const OptionHelp& option) {
  std::string term = option.short_name.empty() ? "      " : "  " + std::string(option.short_name) + ", ";
  term += option.name;
  if (!option.value_name.empty()) term += " " + std::string(option.value_name);
  return term;
}

}  // namespace

std::string CliUsageText(const CliHelp& help) {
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
    std::string term = OptionTerm(option);
    if (term.size() + 2 > kDescriptionColumn) {
      term += "\n";
      term.append(kDescriptionColumn, ' ');
    } else {
      term.resize(kDescriptionColumn, ' ');
    }
    usage += term + Wrapped(option.text, kDescriptionColumn, kDescriptionColumn);
  }
  std::string exit_codes = "Exit codes:";
  for (const ExitCodeHelp& exit_code : help.exit_codes) {
    // Semicolons part the codes, as a code's meanings may hold commas.
    exit_codes += " " + std::to_string(exit_code.code) + " " + exit_code.meaning +
                  (&exit_code == &help.exit_codes.back() ? "." : ";");
  }
  return usage + "\n" + Wrapped(exit_codes, 0, 0);
}

namespace {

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
  // Reads what `option` takes: `attached` when the argument held it, else
  // the next argument, whatever it is ("-o -" is standard output).
  const auto take = [&](const OptionSpec& option, const std::optional<std::string>& attached,
                        size_t* i) {
    std::string value;
    if (option.takes.kind == ValueKind::kNothing) {
      // No value to read.
    } else if (attached) {
      value = *attached;
    } else if (*i + 1 < arguments.size()) {
      value = arguments[++*i];
    } else {
      return std::string(option.name) + " needs a value";
    }
    given.push_back(&option);
    return TakeValue(option, value, &parse.options);
  };
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size() && parse.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended) {
      parse.error = "ostrelle-cli takes no arguments after --, not " + Quoted(argument);
    } else if (argument == kEndOfOptions) {
      options_ended = true;
    } else if (argument.rfind("--", 0) == 0) {
      const size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      const OptionSpec* option = FindOption(name);
      if (option == nullptr) {
        parse.error = UnknownOption(name, std::string_view(name).substr(2));
      } else if (equals == std::string::npos) {
        parse.error = take(*option, std::nullopt, &i);
      } else if (option->takes.kind == ValueKind::kNothing) {
        parse.error = name + " takes no value, not " + Quoted(argument.substr(equals + 1));
      } else {
        parse.error = take(*option, argument.substr(equals + 1), &i);
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      // Short options: flags, the last of them perhaps one that takes the
      // rest of the argument, or else the next one, as its value.
      for (size_t at = 1; at < argument.size() && parse.error.empty(); ++at) {
        const std::string name = std::string("-") + argument[at];
        const OptionSpec* option = FindOption(name);
        if (option == nullptr) {
          // "-count" is most likely --count with a dash too few.
          const bool whole_word =
              at == 1 && !NearestNames(argument.substr(1), LongNamesWithoutDashes()).empty();
          parse.error = whole_word ? UnknownOption(argument, argument.substr(1))
                                   : UnknownOption(name, "");
        } else if (option->takes.kind == ValueKind::kNothing) {
          parse.error = take(*option, std::nullopt, &i);
        } else {
          const std::string rest = argument.substr(at + 1);
          parse.error = take(*option, rest.empty() ? std::nullopt : std::optional(rest), &i);
          break;
        }
      }
    } else {
      parse.error = "unexpected argument " + Quoted(argument);
    }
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
  // A whole number is typed as one: 3000000000, not 3e+09. Written exactly,
  // so that it is the seed itself, not a neighbour that reads back as it.
  if (std::trunc(seed) == seed && std::fabs(seed) < kLongestWholeSeed) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(seed));
    if (reads_back(text)) return text;
  }
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(seed));
    if (reads_back(text)) break;
  }
  return text;
}

const CliHelp& CliHelpContent() {
  static const CliHelp help = MakeCliHelp();
  return help;
}

const char* CliUsage() {
  static const std::string usage = CliUsageText(CliHelpContent());
  return usage.c_str();
}

}  // namespace ostrelle
