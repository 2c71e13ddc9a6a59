/*
 * These tests build the command's manual in two forms, roff source from ManualPage and plain text
 * from ManualText, and look for exact fragments in the result. Small hand-made CliHelp values
 * exercise escaping, filling and indentation, while the program's own help content is used to
 * check the roff page's sections. Both forms are held to one shared list of section titles, whose
 * positions must rise through the text. A fragment that is not found prints the whole output, so
 * the difference can be read from the failure.
 */
#include "cli/options/manual_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/options/command_line.h"
#include "cli/options/manual_sections.h"

namespace ostrelle {
namespace {

// Roff would show a bare '-' as a typographic hyphen on some systems, read
// a backslash as an escape and a line starting with '.' or '\'' as a
// request; the page must show the help's text as typed.
TEST(ManualPageTest, WritesTheHelpsTextSoRoffShowsItAsTyped) {
  CliHelp help;
  help.usage_forms = {"[--x | -y]\n[--z]"};
  // In memory this is a-b c\d with a single backslash. The page must hold a\-b c\ed, one escape
  // for the hyphen and one for the backslash.
  help.summary = "a-b c\\d";
  // The second and third texts start with the two characters roff takes as a request, so the page
  // must put \& before them. The false in the second option keeps it out of --help's list, yet its
  // row below still expects it on the page.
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

// Where each title is found in `text`, in the order asked; npos for one
// missing.
std::vector<size_t> PlacesOf(const std::string& text, const std::vector<std::string>& titles) {
  // Each search starts at the beginning of the text, so places[i] is the first match of titles[i]
  // and says nothing about order. Callers compare neighbouring places themselves.
  std::vector<size_t> places;
  for (const std::string& title : titles) places.push_back(text.find(title));
  return places;
}

const std::vector<std::string> kSectionOrder = {
    "NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE LIST FORMAT", "EXAMPLES",
    "ENVIRONMENT", "EXIT STATUS", "FILES", "SEE ALSO"};

TEST(ManualPageTest, HasEverySectionInOrderWithTheSectionsOwnBlocks) {
  const std::string page = ManualPage(CliHelpContent(), "1.2.3");
  std::vector<std::string> headings;
  // The request before the title and the line break after it make only a whole heading match, not
  // the same word inside a paragraph.
  for (const std::string& title : kSectionOrder) headings.push_back(".SH " + title + "\n");
  const std::vector<size_t> places = PlacesOf(page, headings);
  for (size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(kSectionOrder[i]);
    // This has to stop the test: npos + 1 wraps to 0, so the search below would start again from
    // the top, and a missing heading's npos would count as later than any real place.
    ASSERT_NE(places[i], std::string::npos);
    EXPECT_EQ(page.find(headings[i], places[i] + 1), std::string::npos) << "a second time";
    if (i > 0) {
      EXPECT_LT(places[i - 1], places[i]);
    }
  }
  const struct {
    const char* what;
    const char* expected;
  } rows[] = {
      {"an example's lines as typed, unfilled",
       ".RS\n.nf\nparallel ostrelle\\-cli \\-\\-count 1e9 \\-\\-seed 7 \\-\\-format csv \\e\n"
       "    \\-\\-part {}/100 \\-\\-output part\\-{}.csv ::: $(seq \\-w 100)\n"
       "cat part\\-*.csv > names.csv\n.fi\n.RE\n"},
      {"an example's backslash as typed", "psql \\-c \"\\ecopy people FROM"},
      {"an entry", ".TP\n.B OSTRELLE_THREADS\nhow many threads"},
      {"a paragraph", ".PP\nA name list is a text file"},
      {"the sets' folders after the files", ".TP\n.I lists/<set>/\n.TP\n.I \\&../lists/<set>/\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_NE(page.find(row.expected), std::string::npos) << page;
  }
}

// The hand-made help carries no examples or file list, yet the rows expect both, so those blocks
// must come from the manual's own sections and not from the CliHelp passed in.
TEST(ManualTextTest, IsThePageAsPlainTextInLinesOfTheWidthWithTheLineEndsAsked) {
  CliHelp help;
  help.usage_forms = {"[--x | -y]\n[--z]", "--check"};
  help.summary = "one two\nthree";
  // The word lengths are chosen around the 78 columns, with option text indented by 8. In --fill,
  // 8 + 35 + 1 + 34 is exactly 78, so the first two words share a line; 8 + 35 + 1 + 35 is 79, so
  // the last two must part. In --flag, 30 and 60 letters cannot share a line, but each fits alone.
  help.options = {{"--opt", "-o", "VALUE", "first line\nsecond", true},
                  {"--flag", "", "", std::string(30, 'w') + " " + std::string(60, 'v'), false},
                  {"--fill", "", "",
                   std::string(35, 'a') + " " + std::string(34, 'b') + " " + std::string(35, 'c') +
                       " " + std::string(35, 'd'),
                   true}};
  help.exit_codes = {{3, "could not"}};
  const std::string text = ManualText(help, "1.2-3", "\n");
  // The expected texts are std::string here because some are computed. In the header row, 15 and
  // 18 are the lengths of "OSTRELLE-CLI(1)" and "ostrelle-cli 1.2-3", and the spaces between them
  // fill the rest of the width.
  const struct {
    const char* what;
    std::string expected;
  } rows[] = {
      {"header: the page, the version at the right margin",
       "OSTRELLE-CLI(1)" + std::string(kManualTextWidth - 15 - 18, ' ') + "ostrelle-cli 1.2-3\n\nNAME\n"},
      {"usage forms, a form's later lines under its options",
       "SYNOPSIS\n    ostrelle-cli [--x | -y]\n                 [--z]\n    ostrelle-cli --check\n"},
      {"the summary filled, then the description's paragraphs",
       "DESCRIPTION\n    one two three\n\n    Every name is a slot"},
      {"an option with its short name and value, its text filled under it",
       "OPTIONS\n    -o, --opt VALUE\n        first line second\n\n    --flag\n"},
      {"a word that does not fit goes to the next line",
       "        " + std::string(30, 'w') + "\n        " + std::string(60, 'v') + "\n"},
      {"a line fills all 78 columns, and not one more",
       "        " + std::string(35, 'a') + " " + std::string(34, 'b') + "\n        " +
           std::string(35, 'c') + "\n        " + std::string(35, 'd') + "\n"},
      {"an example: what it does, then its lines as typed",
       "    Load the same file into PostgreSQL:\n\n"
       "        psql -c \"CREATE TABLE people (first text, last text)\"\n"
       "        psql -c \"\\copy people FROM 'names.csv' WITH (FORMAT csv, HEADER)\"\n"},
      {"exit codes", "EXIT STATUS\n    3\n        could not\n"},
      {"the sets' folders", "        lists/<set>/\n        ../lists/<set>/\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_NE(text.find(row.expected), std::string::npos) << text;
  }
  std::vector<std::string> headings;
  // A heading must follow an empty line and stand alone at the left margin, so indented or
  // mid-sentence uses of the same word do not match.
  for (const std::string& title : kSectionOrder) headings.push_back("\n\n" + title + "\n");
  const std::vector<size_t> places = PlacesOf(text, headings);
  for (size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(kSectionOrder[i]);
    ASSERT_NE(places[i], std::string::npos);
    if (i > 0) {
      EXPECT_LT(places[i - 1], places[i]);
    }
  }
  // Filled lines keep to the width; only examples, typed as they are, and
  // the usage forms may be wider.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The match needs "--" right after the program's name: "ostrelle-cli --check" is skipped,
    // while "ostrelle-cli [--x | -y]" is still measured.
    if (line.find("ostrelle-cli --") != std::string::npos) continue;
    EXPECT_LE(line.size(), kManualTextWidth) << line;
  }
  const std::string crlf = ManualText(help, "1.2-3", "\r\n");
  std::string expected_crlf;
  // Swapping every line end in the first text and comparing the whole shows that the line end
  // asked for changes nothing else: the extra character must not count towards the width and move
  // a word.
  for (const char c : text) expected_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(crlf, expected_crlf);
}

}  // namespace
}  // namespace ostrelle
