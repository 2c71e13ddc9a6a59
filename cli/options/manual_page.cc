#include "cli/options/manual_page.h"

#include <algorithm>

#include "cli/options/manual_sections.h"
#include "cli/options/name_sets.h"

namespace ostrelle {
namespace {

constexpr std::string_view kName = "ostrelle-cli - write random, realistic full names";

// ---- The manual page, in roff ----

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

// Command lines as typed, each a line of its own in a block roff does not fill.
std::string RoffLines(std::string_view lines) {
  std::string roff = ".RS\n.nf\n";
  size_t start = 0;
  while (start <= lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    roff += Roff(lines.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return roff + ".fi\n.RE\n";
}

std::string RoffBlock(const ManualBlock& block) {
  switch (block.kind) {
    case ManualBlockKind::kParagraph:
      return ".PP\n" + Roff(block.text) + "\n";
    case ManualBlockKind::kEntry:
      return ".TP\n.B " + Roff(block.term) + "\n" + Roff(block.text) + "\n";
    case ManualBlockKind::kExample:
      return (block.text.empty() ? std::string(".PP\n") : ".PP\n" + Roff(block.text) + "\n") +
             RoffLines(block.term);
  }
  return std::string();
}

std::string RoffSection(const ManualSection& section, bool with_title = true) {
  std::string roff = with_title ? ".SH " + Roff(section.title) + "\n" : std::string();
  for (const ManualBlock& block : section) roff += RoffBlock(block);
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
  std::string section = RoffSection(kManualFiles);
  for (const char* sets_folder : kNameSetsFolders) {
    section += ".TP\n.I " + Roff(sets_folder) + "/<set>/\n";
  }
  return section;
}

// ---- The manual as plain text ----

constexpr size_t kSectionIndent = 4;
constexpr size_t kEntryIndent = 8;

// `text` filled into lines of at most kManualTextWidth columns after
// `indent` spaces, broken between words; the help's own line breaks are
// spaces here, as roff makes them. A word longer than a line stands alone.
std::string Filled(std::string_view text, size_t indent) {
  std::string filled;
  std::string line;
  size_t start = 0;
  const auto end_line = [&] {
    if (!line.empty()) filled += std::string(indent, ' ') + line + "\n";
    line.clear();
  };
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of(" \n", start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (!word.empty()) {
      if (!line.empty() && indent + line.size() + 1 + word.size() > kManualTextWidth) end_line();
      if (!line.empty()) line += ' ';
      line += word;
    }
    start = end + 1;
  }
  end_line();
  return filled;
}

// Lines kept as they are, each after `indent` spaces.
std::string Indented(std::string_view lines, size_t indent) {
  std::string indented;
  size_t start = 0;
  while (start <= lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    indented += std::string(indent, ' ') + std::string(lines.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return indented;
}

std::string TextEntry(std::string_view term, std::string_view text) {
  return Indented(term, kSectionIndent) + Filled(text, kEntryIndent);
}

std::string TextBlock(const ManualBlock& block) {
  switch (block.kind) {
    case ManualBlockKind::kParagraph:
      return Filled(block.text, kSectionIndent);
    case ManualBlockKind::kEntry:
      return TextEntry(block.term, block.text);
    case ManualBlockKind::kExample:
      return (block.text.empty() ? std::string() : Filled(block.text, kSectionIndent) + "\n") +
             Indented(block.term, kEntryIndent);
  }
  return std::string();
}

// Blocks apart by an empty line, as a page's paragraphs are.
std::string TextBlocks(const ManualSection& section) {
  std::string text;
  for (const ManualBlock& block : section) {
    if (!text.empty()) text += "\n";
    text += TextBlock(block);
  }
  return text;
}

std::string TextSection(std::string_view title, const std::string& body) {
  return "\n" + std::string(title) + "\n" + body;
}

std::string TextOptions(const CliHelp& help) {
  std::string text;
  for (const OptionHelp& option : help.options) {
    std::string term;
    if (!option.short_name.empty()) term += std::string(option.short_name) + ", ";
    term += std::string(option.name);
    if (!option.value_name.empty()) term += " " + std::string(option.value_name);
    if (!text.empty()) text += "\n";
    text += TextEntry(term, option.text);
  }
  return text;
}

std::string TextExitStatus(const CliHelp& help) {
  std::string text;
  for (const ExitCodeHelp& exit_code : help.exit_codes) {
    if (!text.empty()) text += "\n";
    text += TextEntry(std::to_string(exit_code.code), exit_code.meaning);
  }
  return text;
}

std::string TextFiles() {
  std::string text = TextBlocks(kManualFiles) + "\n";
  for (const char* sets_folder : kNameSetsFolders) {
    text += Indented(std::string(sets_folder) + "/<set>/", kEntryIndent);
  }
  return text;
}

std::string TextSynopsis(const CliHelp& help) {
  std::string text;
  for (const std::string& form : help.usage_forms) {
    // Each form's own breaks, its later lines under its options.
    std::string lines = "ostrelle-cli ";
    for (const char c : form) lines += c == '\n' ? std::string("\n             ") : std::string(1, c);
    text += Indented(lines, kSectionIndent);
  }
  return text;
}

// `text` with every '\n' written as `line_end`.
std::string WithLineEnds(const std::string& text, std::string_view line_end) {
  if (line_end == "\n") return text;
  std::string converted;
  for (const char c : text) {
    if (c == '\n') {
      converted += line_end;
    } else {
      converted += c;
    }
  }
  return converted;
}

}  // namespace

std::string ManualPage(const CliHelp& help, std::string_view version) {
  return ".TH OSTRELLE\\-CLI 1 \"\" \"ostrelle\\-cli " + Roff(version) + "\" \"User Commands\"\n" +
         // No hyphenation: a file or option name split at a line's end
         // would be copied wrong.
         ".nh\n.SH NAME\n" + Roff(kName) + "\n" + SynopsisSection(help) + ".SH DESCRIPTION\n" +
         Roff(help.summary) + "\n" + RoffSection(kManualDescription, false) +
         OptionsSection(help) + RoffSection(kManualListFormat) + RoffSection(kManualExamples) +
         RoffSection(kManualEnvironment) + ExitStatusSection(help) + FilesSection() +
         RoffSection(kManualSeeAlso);
}

std::string ManualText(const CliHelp& help, std::string_view version, std::string_view line_end) {
  const std::string heading = "OSTRELLE-CLI(1)";
  const std::string footer = "ostrelle-cli " + std::string(version);
  std::string text = heading +
                     std::string(kManualTextWidth - heading.size() - footer.size(), ' ') + footer +
                     "\n";
  text += TextSection("NAME", Indented(kName, kSectionIndent));
  text += TextSection("SYNOPSIS", TextSynopsis(help));
  text += TextSection("DESCRIPTION", Filled(help.summary, kSectionIndent) + "\n" +
                                         TextBlocks(kManualDescription));
  text += TextSection("OPTIONS", TextOptions(help));
  for (const ManualSection* section : {&kManualListFormat, &kManualExamples, &kManualEnvironment}) {
    text += TextSection(section->title, TextBlocks(*section));
  }
  text += TextSection("EXIT STATUS", TextExitStatus(help));
  text += TextSection(kManualFiles.title, TextFiles());
  text += TextSection(kManualSeeAlso.title, TextBlocks(kManualSeeAlso));
  return WithLineEnds(text, line_end);
}

}  // namespace ostrelle
