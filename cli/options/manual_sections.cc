/*
 * Holds the fixed prose of the manual as constant arrays of blocks and wraps each array into a
 * titled section. The roff page and the plain-text manual walk the same sections and lay out each
 * block by its kind, so the strings carry plain words and no roff markup. Apart from the set
 * names, which a macro supplies, the figures, file names and options quoted in the prose are
 * literal text and have to be changed by hand when the program changes.
 */
#include "cli/options/manual_sections.h"

#include "ostrelle/name_set_names.h"

namespace ostrelle {
namespace {

using Kind = ManualBlockKind;

// Taking the array by reference lets the compiler deduce kCount, so a block added to an array is
// counted without further edits. The section keeps only a pointer to the blocks, so the array has
// to outlive it, as the namespace-scope arrays below do.
template <size_t kCount>
constexpr ManualSection Section(std::string_view title, const ManualBlock (&blocks)[kCount]) {
  return {title, blocks, kCount};
}

// Adjacent string pieces are joined with nothing between them, so a piece that ends between two
// words needs its trailing space, or the words run together. Where the source breaks a paragraph
// does not matter, as both manuals refill it.
constexpr ManualBlock kDescription[] = {
    {Kind::kParagraph, "",
     "Every name is a slot drawn at random from the slots its list filled, so common names "
     "come up as often as they do among the people the list was made from. A seed fixes the "
     "draws: the same seed, lists and options give the same names in every release."},
    {Kind::kParagraph, "",
     "With neither --lists nor --set, the lists are read from the current folder when it holds "
     "the lists the run needs, and otherwise from the default set that came with the program "
     "(us). Text and CSV are written in UTF-8 with LF line ends (CR LF on Windows) unless "
     "--encoding and --line-end say otherwise; JSON and JSON Lines are always UTF-8."},
    {Kind::kParagraph, "",
     "A run writes as it draws, in constant memory, on every processor, and its names do not "
     "depend on how many there are: a run of N names is the first N lines of every longer run "
     "with the same seed, lists and options. When whoever reads standard output stops reading "
     "(a pipe into head), the run ends at once without a word."},
};

// The sample line is itself in the fixed columns: "Smith" and ten spaces fill columns 1 to 15, and
// "3.655" ends in column 20. Its slots follow from the formula given after it, 3.655 x 1000 + 1 =
// 3,656, and the + 1 leaves a name of frequency 0 one slot. The sample has an empty text because
// the paragraph before it already introduces it.
constexpr ManualBlock kListFormat[] = {
    {Kind::kParagraph, "",
     "A name list is a text file with one name per line, in fixed columns: the name in "
     "columns 1 to 14, filled up with spaces, and its frequency in percent in columns 15 to 20, "
     "as a decimal number, blanks before it allowed; what follows is ignored. Lines end in "
     "CR LF, CR or LF; a 0x1A byte ends the text. Names are kept byte for byte. For example:"},
    {Kind::kExample, "Smith          3.655", ""},
    {Kind::kParagraph, "",
     "Each name gets frequency x 1000 + 1 consecutive slots in its table, worked out in single "
     "precision: here 3,656 of the surname table's 168,369 slots. The first-name table has "
     "91,272 slots and the female first-name table 94,215."},
    {Kind::kEntry, "LASTNAMES.TXT", "surnames"},
    {Kind::kEntry, "FIRSTNAMES.TXT", "men's first names, for --sex male (the default) and any"},
    {Kind::kEntry, "FEMALEFIRSTNAMES.TXT", "women's first names, for --sex female and any"},
    {Kind::kParagraph, "",
     "The US Census Bureau's 1990 name files dist.all.last, dist.male.first and "
     "dist.female.first have this format and can be used as they are, saved under these "
     "names. --check reports what a folder's lists hold and what is wrong with them."},
};

// The command comes first in each initializer but is printed after its explanation, which is why
// the explanations end in a colon. Commands are never refilled, so their '\n' and leading spaces
// appear as written. In the parallel example, seq -w pads the numbers to 001 up to 100, so that
// part-*.csv expands in the order of the parts; unpadded, part-10 would sort before part-2.
constexpr ManualBlock kExamples[] = {
    {Kind::kExample, "ostrelle-cli",
     "Ten names from the lists in the current folder, or from the us set:"},
    {Kind::kExample, "ostrelle-cli --set se --count 1000 --sex any --format csv --output names.csv",
     "A thousand Swedish names, women's and men's, as CSV with a header row:"},
    {Kind::kExample, "ostrelle-cli --count 1e5 --unique --case title --format jsonl > people.jsonl",
     "A hundred thousand different names as JSON Lines:"},
    {Kind::kExample,
     "ostrelle-cli --count 5 --show-seed\n"
     "ostrelle-cli --count 5 --seed 8123456",
     "Write the seed a run used, then replay that run with it (8123456 standing for the seed "
     "shown):"},
    {Kind::kExample,
     "parallel ostrelle-cli --count 1e9 --seed 7 --format csv \\\n"
     "    --part {}/100 --output part-{}.csv ::: $(seq -w 100)\n"
     "cat part-*.csv > names.csv",
     "A billion names made by GNU parallel in 100 parts at once; joined in order they are the "
     "whole run's bytes, the CSV header in the first part only:"},
    {Kind::kExample,
     "ostrelle-cli --count 1e6 --format csv --output names.csv\n"
     "sqlite3 names.db \".import --csv names.csv people\"",
     "Load names into SQLite: the header row names the new table's columns, first and last:"},
    {Kind::kExample,
     "psql -c \"CREATE TABLE people (first text, last text)\"\n"
     "psql -c \"\\copy people FROM 'names.csv' WITH (FORMAT csv, HEADER)\"",
     "Load the same file into PostgreSQL:"},
    {Kind::kExample, "ostrelle-cli --count 1e9 | head -n 3",
     "Only as many names as are read: the run ends when head stops reading:"},
    {Kind::kExample, "ostrelle-cli --check --lists ~/census",
     "What the lists in a folder hold, line counts, slots and problems:"},
};

// The range and the exit status are only described here; they have to agree with the code that
// reads the variable and with kExitBadArguments.
constexpr ManualBlock kEnvironment[] = {
    {Kind::kEntry, "OSTRELLE_THREADS",
     "how many threads a run draws on, 1 to 256; every processor when it is not set. The "
     "names are the same on any number of threads; it is there for tests and for sharing a "
     "machine. Any other value is refused with exit status 2."},
};

// The closing paragraph has to stay last: both manuals append the folders of kNameSetsFolders
// straight after this section, and its colon introduces them. OSTRELLE_NAME_SET_NAMES has to be a
// string literal, since it is joined to its neighbours at compile time.
constexpr ManualBlock kFiles[] = {
    {Kind::kEntry, "LASTNAMES.TXT, FIRSTNAMES.TXT, FEMALEFIRSTNAMES.TXT",
     "the name lists, read from the folder --lists names, the set --set names, or by default "
     "the current folder or else the us set."},
    {Kind::kEntry, "share/ostrelle/lists/<set>/",
     "the installed name sets (" OSTRELLE_NAME_SET_NAMES "), each a folder of the three lists, "
     "beside the "
     "bin folder the program is installed in; the Windows release keeps them in lists\\<set>\\ "
     "beside the program."},
    {Kind::kEntry, ".ostrelle-<process>-<n>.tmp",
     "the temporary file a run writes an --output file through, beside it, so that the file "
     "is never left half written; on Linux it has no name at all where the system offers that. "
     "It takes the file's place once every byte is in, and is removed when the run fails or "
     "is stopped (Ctrl-C, SIGTERM, SIGHUP)."},
    {Kind::kEntry, "share/doc/ostrelle/",
     "LICENSE, the program's licence, and DATA-NOTICE, where the name sets come from and "
     "under which terms."},
    {Kind::kParagraph, "",
     "--set looks for a set in these folders, relative to the program's own, in this order; "
     "the first that holds the set named is used:"},
};

// The four manual pages named are those of tools that kExamples runs.
constexpr ManualBlock kSeeAlso[] = {
    {Kind::kParagraph, "",
     "parallel(1), sqlite3(1), psql(1), head(1). The README, CHANGELOG.md (what changed in each "
     "release, and every change to what a seed gives) and docs/ of the project's source."},
};

}  // namespace

// This title is not printed from here: both manuals write the DESCRIPTION heading themselves,
// because the help's summary goes between it and these blocks. The extern declarations in the
// header give these constants external linkage; without them a const at namespace scope would be
// private to its source file.
const ManualSection kManualDescription = Section("DESCRIPTION", kDescription);
const ManualSection kManualListFormat = Section("THE LIST FORMAT", kListFormat);
const ManualSection kManualExamples = Section("EXAMPLES", kExamples);
const ManualSection kManualEnvironment = Section("ENVIRONMENT", kEnvironment);
const ManualSection kManualFiles = Section("FILES", kFiles);
const ManualSection kManualSeeAlso = Section("SEE ALSO", kSeeAlso);

}  // namespace ostrelle
