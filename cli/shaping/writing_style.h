// How a run's names are written: their capitals, the format of their
// records, the encoding of txt and csv, and the line end. A style changes
// how the names of a seed are written, never which names are drawn.

#ifndef OSTRELLE_CLI_SHAPING_WRITING_STYLE_H_
#define OSTRELLE_CLI_SHAPING_WRITING_STYLE_H_

#include "cli/shaping/name_case.h"
#include "cli/shaping/name_spelling.h"
#include "cli/shaping/output_formats.h"
#include "core/line_end.h"

namespace ostrelle {

struct WritingStyle {
  // The lists' own bytes and CR LF unless asked otherwise: what the Windows
  // program writes.
  NameCase name_case = NameCase::kAsIs;
  OutputFormat format = OutputFormat::kTxt;
  TextEncoding encoding = TextEncoding::kWindows1252;  // of txt and csv names
  LineEnd line_end = LineEnd::kCrLf;
};

// What today's tools on the system the program runs on read: UTF-8, and
// the system's line end.
inline constexpr WritingStyle kSystemsWritingStyle = {NameCase::kAsIs, OutputFormat::kTxt,
                                                       TextEncoding::kUtf8, kSystemLineEnd};

// How `style` spells a name.
inline NameSpelling SpellingFor(const WritingStyle& style) {
  return SpellingFor(style.name_case, style.format, style.encoding);
}

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_WRITING_STYLE_H_
