// ostrelle-cli: the name generator's core as a portable command-line tool.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const int exit_code = ostrelle::CliMain(arguments, std::cout, std::cerr);
  std::cout.flush();
  return exit_code;
}
