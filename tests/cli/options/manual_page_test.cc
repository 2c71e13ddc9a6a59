#include "cli/options/manual_page.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/options/command_line.h"

namespace ostrelle {
namespace {

// Roff would show a bare '-' as a typographic hyphen on some systems, read
// a backslash as an escape and a line starting with '.' or '\'' as a
// request; the page must show the help's text as typed.
TEST(ManualPageTest, WritesTheHelpsTextSoRoffShowsItAsTyped) {
  CliHelp help;
  help.usage_forms = {"[--x | -y]\n[--z]"};
  help.summary = "a-b c\\d";
  help.options = {{"--opt", "-o", "VALUE", "first line\nsecond", true},
                  {"--flag", "", "", ".starts a line", false},
                  {"--", "", "", "'quoted", true}};
  help.exit_codes = {{3, "could-not"}};
  const std::string page = ManualPage(help, "1.2-3");
  const struct {
    const char* what;
    const char* expected;
  } rows[] = {
      {"header with the version", ".TH OSTRELLE\\-CLI 1 \"\" \"ostrelle\\-cli 1.2\\-3\""},
      {"a usage form, its line breaks left to roff",
       ".br\n.B ostrelle\\-cli\n[\\-\\-x | \\-y] [\\-\\-z]\n"},
      {"summary", ".SH DESCRIPTION\na\\-b c\\ed\n"},
      {"an option with a short name and a value", ".TP\n.BI \"\\-o, \\-\\-opt \" VALUE\nfirst line second\n"},
      {"an option left out of --help's list is on the page",
       ".TP\n.B \\-\\-flag\n\\&.starts a line\n"},
      {"end of options", ".TP\n.B \\-\\-\n\\&'quoted\n"},
      {"exit code", ".SH EXIT STATUS\n.TP\n.B 3\ncould\\-not\n"},
      {"the installed sets", ".I \\&../share/ostrelle/lists/<set>/\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_NE(page.find(row.expected), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace ostrelle
