#include "cli/options/manual_page.h"

#include "cli/options/name_sets.h"

namespace ostrelle {
namespace {

// `text` as roff input: a backslash and a hyphen written so that roff shows
// them as typed (a bare '-' may become a typographic hyphen, and options
// must be copyable), the help's own line breaks left to roff's filling, and
// a '.' or '\'' that would begin a line kept from being read as a request.
std::string Roff(std::string_view text) {
  std::string roff;
  for (const char c : text) {
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else if (c == '\n') {
      roff += ' ';
    } else {
      roff += c;
    }
  }
  if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) roff.insert(0, "\\&");
  return roff;
}

std::string OptionTerm(const OptionHelp& option) {
  std::string term = ".B ";
  if (!option.short_name.empty()) term += Roff(option.short_name) + ", ";
  term += Roff(option.name);
  if (option.value_name.empty()) return term + "\n";
  // .BI alternates bold and italic: the option bold, its value italic.
  return ".BI \"" + term.substr(3) + " \" " + Roff(option.value_name) + "\n";
}

std::string SynopsisSection(const CliHelp& help) {
  std::string section = ".SH SYNOPSIS\n";
  for (const std::string_view form : help.usage_forms) {
    section += ".br\n.B ostrelle\\-cli\n" + Roff(form) + "\n";
  }
  return section;
}

std::string OptionsSection(const CliHelp& help) {
  std::string section = ".SH OPTIONS\n";
  for (const OptionHelp& option : help.options) {
    section += ".TP\n" + OptionTerm(option) + Roff(option.text) + "\n";
  }
  return section;
}

std::string ExitStatusSection(const CliHelp& help) {
  std::string section = ".SH EXIT STATUS\n";
  for (const ExitCodeHelp& exit_code : help.exit_codes) {
    section += ".TP\n.B " + std::to_string(exit_code.code) + "\n" + Roff(exit_code.meaning) + "\n";
  }
  return section;
}

std::string FilesSection() {
  std::string section =
      ".SH FILES\n"
      "Each name set is a folder holding LASTNAMES.TXT, FIRSTNAMES.TXT and "
      "FEMALEFIRSTNAMES.TXT.\n.B \\-\\-set\nlooks for the folder of sets in these "
      "folders, relative to the one holding the program, in this order; the first "
      "that holds the set named is used:\n";
  for (const char* sets_folder : kNameSetsFolders) {
    section += ".TP\n.I " + Roff(sets_folder) + "/<set>/\n";
  }
  return section;
}

}  // namespace

std::string ManualPage(const CliHelp& help, std::string_view version) {
  return ".TH OSTRELLE\\-CLI 1 \"\" \"ostrelle\\-cli " + Roff(version) + "\" \"User Commands\"\n" +
         // No hyphenation: a file or option name split at a line's end
         // would be copied wrong.
         ".nh\n.SH NAME\nostrelle\\-cli \\- write random, realistic full names\n" +
         SynopsisSection(help) + ".SH DESCRIPTION\n" + Roff(help.summary) + "\n" +
         OptionsSection(help) + ExitStatusSection(help) + FilesSection();
}

}  // namespace ostrelle
