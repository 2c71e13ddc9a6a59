// Writes the manual page ostrelle-cli(1) to the file its one argument names;
// the build runs it, so the page always says what --help says.

#include <cstdio>
#include <fstream>

#include "cli/options/command_line.h"
#include "cli/options/manual_page.h"
#include "ostrelle/version.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_manual_page PATH\n");
    return 2;
  }
  std::ofstream page(argv[1], std::ios::binary);
  page << ostrelle::ManualPage(ostrelle::CliHelpContent(), ostrelle::kVersion);
  page.close();
  if (!page) {
    std::fprintf(stderr, "write_manual_page: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
