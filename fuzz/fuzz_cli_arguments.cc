// Fuzzes ostrelle-cli's argument handling. The input is the argument list,
// arguments separated by NUL bytes (which no real argument can hold).
//
// Every list is parsed, and a good parse must give usable options. Then the
// whole tool runs on it, in a scratch folder: arguments that the parser
// refuses must end with exit code 2, the parser's message and nothing written;
// arguments it takes run with the scratch lists and output appended (later
// options win), and a run made only of the options this target knows must
// write exactly the count of lines, each a first and a last name of those
// lists. Options added to the tool later still get the general checks.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app/cli_main.h"
#include "cli/options/command_line.h"
#include "core/line_end.h"
#include "fuzz/fuzz_check.h"

namespace ostrelle {
namespace {

const char kLastNames[] = "SMITH          1.006\r\nO'NEIL         0.200\r\nVAN DYKE       0.010\r\n";
const char kFirstNames[] = "JAMES          3.318\r\nJEAN-LUC       0.500\r\n";
const std::set<std::string> kFullNames = {
    "JAMES SMITH",    "JAMES O'NEIL",    "JAMES VAN DYKE",
    "JEAN-LUC SMITH", "JEAN-LUC O'NEIL", "JEAN-LUC VAN DYKE"};

// The folder every run reads its lists from and writes into.
struct Scratch {
  std::string folder;
  std::string output;
};

void WriteFile(const std::string& path, const char* bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void RemoveScratch();

// Made on first use and never destroyed, so that it outlives the exit
// handler that removes the folder.
const Scratch& TheScratch() {
  static const Scratch* const scratch = [] {
    char folder[] = "/tmp/ostrelle-fuzz-cli-XXXXXX";
    FuzzCheck(::mkdtemp(folder) != nullptr, "a scratch folder can be made");
    auto* made = new Scratch{folder, std::string(folder) + "/names.txt"};
    WriteFile(made->folder + "/LASTNAMES.TXT", kLastNames);
    WriteFile(made->folder + "/FIRSTNAMES.TXT", kFirstNames);
    std::atexit(RemoveScratch);
    return made;
  }();
  return *scratch;
}

void RemoveScratch() {
  const Scratch& scratch = TheScratch();
  for (const char* name : {"/LASTNAMES.TXT", "/FIRSTNAMES.TXT", "/names.txt"}) {
    std::remove((scratch.folder + name).c_str());
  }
  ::rmdir(scratch.folder.c_str());
}

std::vector<std::string> SplitArguments(std::string_view input) {
  std::vector<std::string> arguments;
  size_t start = 0;
  for (size_t nul = input.find('\0'); nul != std::string_view::npos;
       start = nul + 1, nul = input.find('\0', start)) {
    arguments.emplace_back(input.substr(start, nul - start));
  }
  if (start < input.size()) arguments.emplace_back(input.substr(start));
  return arguments;
}

// Whether every option is one this target knows the meaning of.
bool OnlyKnownOptions(const std::vector<std::string>& arguments) {
  static const std::set<std::string> kWithValue = {"--count", "--output", "--lists", "--seed",
                                                   "--line-end"};
  static const std::set<std::string> kFlags = {"--help", "-h", "--version"};
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string name = arguments[i].substr(0, arguments[i].find('='));
    if (kFlags.count(arguments[i]) != 0) continue;
    if (kWithValue.count(name) == 0) return false;
    if (name.size() == arguments[i].size()) ++i;  // the value is the next argument
  }
  return true;
}

void CheckGoodParse(const CliOptions& options) {
  FuzzCheck(options.name_count >= 1 && options.name_count <= kMaxCliNameCount,
            "an accepted count lies within 1 and 2^53");
  FuzzCheck(!options.seed_value || std::isfinite(*options.seed_value),
            "an accepted seed is finite");
  FuzzCheck(!options.output_path || !options.output_path->empty(),
            "an accepted output path is not empty");
  FuzzCheck(!options.lists_folder.empty(), "an accepted lists folder is not empty");
}

struct Run {
  int exit_code;
  std::string out;
  std::string errors;
};

Run RunTool(const std::vector<std::string>& arguments) {
  StringSink out;
  StringSink errors;
  const int exit_code = CliMain(arguments, out, errors);
  return {exit_code, out.str(), errors.str()};
}

// The most names a fuzzed run writes: enough for several output buffers.
constexpr int64_t kLargestCountRun = 100000;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void CheckNamesWritten(const std::string& bytes, int64_t count, LineEnd line_end) {
  const std::string_view end_text = LineEndText(line_end);
  size_t lines = 0;
  size_t start = 0;
  for (size_t end = bytes.find(end_text); end != std::string::npos;
       start = end + end_text.size(), end = bytes.find(end_text, start)) {
    FuzzCheck(kFullNames.count(bytes.substr(start, end - start)) == 1,
              "each line is a first and a last name of the lists");
    ++lines;
  }
  FuzzCheck(start == bytes.size(), "the output ends with its line end");
  FuzzCheck(lines == static_cast<size_t>(count), "the output has the count of lines");
}

void CheckRefused(std::vector<std::string> arguments) {
  const Scratch& scratch = TheScratch();
  // In front, so that the arguments stay refused and any stray write would
  // land in the scratch folder.
  arguments.insert(arguments.begin(), {"--lists", scratch.folder, "--output", scratch.output});
  const std::string error = ParseCliArguments(arguments).error;
  FuzzCheck(!error.empty(), "good options in front do not make bad arguments good");
  const Run run = RunTool(arguments);
  FuzzCheck(run.exit_code == kExitBadArguments, "refused arguments exit with code 2");
  FuzzCheck(run.errors.rfind("ostrelle-cli: " + error + "\n", 0) == 0,
            "the message gives the parser's reason");
  FuzzCheck(run.out.empty(), "nothing goes to standard output");
  FuzzCheck(!Exists(scratch.output), "nothing is written after refused arguments");
}

void CheckAccepted(std::vector<std::string> arguments, const CliOptions& options) {
  // Counts run to 2^53; a run of billions of names would only measure the
  // disk, and the parse of such a count has been checked above.
  if (options.name_count > kLargestCountRun) return;
  const Scratch& scratch = TheScratch();
  const bool known = OnlyKnownOptions(arguments);
  arguments.insert(arguments.end(), {"--lists", scratch.folder, "--output", scratch.output});
  if (!options.seed_value) arguments.insert(arguments.end(), {"--seed", "0"});
  const Run run = RunTool(arguments);
  FuzzCheck(run.exit_code >= 0 && run.exit_code <= 3, "the exit code is a documented one");
  FuzzCheck(run.exit_code == 0 || run.errors.rfind("ostrelle-cli: ", 0) == 0,
            "a failure says what failed");
  if (!known) return;
  FuzzCheck(run.exit_code == kExitSuccess, "good arguments and lists give exit code 0");
  if (options.show_help || options.show_version) {
    FuzzCheck(!run.out.empty(), "help and version print something");
    FuzzCheck(!Exists(scratch.output), "help and version write no file");
    return;
  }
  FuzzCheck(run.errors.empty() && run.out.empty(), "a good run prints nothing");
  CheckNamesWritten(ReadFile(scratch.output), options.name_count, options.style.line_end);
}

}  // namespace
}  // namespace ostrelle

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrelle;
  const std::vector<std::string> arguments =
      SplitArguments(std::string_view(reinterpret_cast<const char*>(data), size));
  std::remove(TheScratch().output.c_str());
  const CliParse parse = ParseCliArguments(arguments);
  if (!parse.error.empty()) {
    CheckRefused(arguments);
    return 0;
  }
  CheckGoodParse(parse.options);
  CheckAccepted(arguments, parse.options);
  return 0;
}
