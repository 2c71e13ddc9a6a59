// A user's program: names from an installed Ostrelle. With the options of
// one run it writes the run's names, one a line, to standard output, and
// the run's file in a format to a path.
//
//   consumer LISTS SEED COUNT SEX UNIQUE CASE PART PARTS FORMAT ENCODING LINE_END OUTPUT

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <ostrelle/ostrelle.h>

int main(int argc, char** argv) {
  if (argc != 13) {
    std::fprintf(stderr, "usage: consumer LISTS SEED COUNT SEX UNIQUE CASE PART PARTS FORMAT "
                         "ENCODING LINE_END OUTPUT\n");
    return 2;
  }
  const std::string sex = argv[4], name_case = argv[6], format = argv[9];
  ostrelle::Options options;
  options.seed = ostrelle::ParseSeed(argv[2]);
  options.count = std::atoll(argv[3]);
  options.sex = sex == "any"      ? ostrelle::Options::Sex::kAny
                : sex == "female" ? ostrelle::Options::Sex::kFemale
                                  : ostrelle::Options::Sex::kMale;
  options.unique = std::string(argv[5]) == "unique";
  options.name_case = name_case == "title"   ? ostrelle::Options::Case::kTitle
                      : name_case == "upper" ? ostrelle::Options::Case::kUpper
                                             : ostrelle::Options::Case::kAsIs;
  options.part = std::atoll(argv[7]);
  options.parts = std::atoll(argv[8]);
  ostrelle::WriteOptions how;
  how.format = format == "csv"     ? ostrelle::WriteOptions::Format::kCsv
               : format == "json"  ? ostrelle::WriteOptions::Format::kJson
               : format == "jsonl" ? ostrelle::WriteOptions::Format::kJsonl
                                   : ostrelle::WriteOptions::Format::kTxt;
  if (std::string(argv[10]) == "windows-1252") {
    how.encoding = ostrelle::WriteOptions::Encoding::kWindows1252;
  }
  if (std::string(argv[11]) == "crlf") how.line_end = ostrelle::WriteOptions::LineEnd::kCrLf;
  try {
    const ostrelle::Lists lists = ostrelle::Lists::FromFolder(argv[1], options.sex);
    ostrelle::Generator names(lists, options);
    std::vector<std::string> block;
    // Blocks of an odd size, so that blocks meet inside the run's own.
    while (names.NextBlock(997, block) > 0) {
      for (const std::string& name : block) std::printf("%s\n", name.c_str());
      block.clear();
    }
    ostrelle::WriteNames(lists, options, how, argv[12]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "consumer: %s\n", error.what());
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
