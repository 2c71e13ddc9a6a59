// Writes the manual ostrelle-cli(1) to the file its last argument names: the
// manual page, or with --text the plain text with CR LF line ends that the
// Windows release carries. The build runs it, so the manual always says what
// --help says.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "cli/options/command_line.h"
#include "cli/options/manual_page.h"
#include "ostrelle/version.h"

int main(int argc, char** argv) {
  const bool text = argc == 3 && std::strcmp(argv[1], "--text") == 0;
  if (argc != 2 && !text) {
    std::fprintf(stderr, "usage: write_manual_page [--text] PATH\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  std::ofstream page(path, std::ios::binary);
  page << (text ? ostrelle::ManualText(ostrelle::CliHelpContent(), ostrelle::kVersion, "\r\n")
                : ostrelle::ManualPage(ostrelle::CliHelpContent(), ostrelle::kVersion));
  page.close();
  if (!page) {
    std::fprintf(stderr, "write_manual_page: could not write %s\n", path);
    return 1;
  }
  return 0;
}
