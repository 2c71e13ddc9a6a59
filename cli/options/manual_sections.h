// The manual's sections beyond what the option table says: the list format,
// examples, the environment, the files and where to read more. This is
// their one home: the manual page (manual_page.h) and the plain-text manual
// that the Windows release carries are both rendered from these blocks and
// from the same help data as --help, so the three cannot drift apart.

#ifndef OSTRELLE_CLI_OPTIONS_MANUAL_SECTIONS_H_
#define OSTRELLE_CLI_OPTIONS_MANUAL_SECTIONS_H_

#include <cstddef>
#include <string_view>

namespace ostrelle {

enum class ManualBlockKind {
  kParagraph,  // `text`, filled into lines
  kEntry,      // `term`, then `text` indented under it
  kExample,    // `text` says what `term`, command lines ('\n' between), does
};

struct ManualBlock {
  ManualBlockKind kind;
  std::string_view term;  // empty for a paragraph
  std::string_view text;
};

struct ManualSection {
  std::string_view title;  // as the page shows it: "THE LIST FORMAT"
  const ManualBlock* blocks;
  size_t block_count;
  const ManualBlock* begin() const { return blocks; }
  const ManualBlock* end() const { return blocks + block_count; }
};

// After the help's summary, under DESCRIPTION.
extern const ManualSection kManualDescription;
// Between OPTIONS and EXIT STATUS, in this order.
extern const ManualSection kManualListFormat;
extern const ManualSection kManualExamples;
extern const ManualSection kManualEnvironment;
// After EXIT STATUS: FILES (the folders of sets are added from
// kNameSetsFolders), then SEE ALSO.
extern const ManualSection kManualFiles;
extern const ManualSection kManualSeeAlso;

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_MANUAL_SECTIONS_H_
