// Plain runs, every run without --unique. Each line's names come from its
// own place in the seed's random sequence: line k of a run of one
// first-name table takes values 2k - 1 and 2k, line k of a --sex any run
// values 3k - 2 to 3k. Any stretch of lines can so be drawn without the
// lines before it, and a run is drawn in blocks on every processor and
// written in order. What is written depends on the seed, lists and options
// alone, never on the number of threads: a run of N names is the first N
// lines of every longer run, and the parts of a run (--part) joined in order
// are the whole run's bytes.

#ifndef OSTRELLE_CLI_PLAIN_PLAIN_NAMES_H_
#define OSTRELLE_CLI_PLAIN_PLAIN_NAMES_H_

#include <cstdint>

#include "cli/draws/name_sex.h"
#include "cli/shaping/writing_style.h"
#include "core/name_table.h"
#include "core/name_writer.h"
#include "core/platform.h"
#include "core/random_draws.h"

namespace ostrelle {

class RunProgress;

// Lines of a run, numbered from 0: `begin` up to, not including, `end`.
struct LineRange {
  int64_t begin = 0;
  int64_t end = 0;
  int64_t size() const { return end - begin; }
};

// The lines of part `part` of `parts` of a run of `count` lines: lines
// ⌊(part - 1) × count / parts⌋ + 1 to ⌊part × count / parts⌋ (numbered from 1),
// exactly, however large the numbers. Consecutive parts meet, and together
// they are the whole run. REQUIRES: 1 <= part <= parts; count >= 0.
LineRange LinesOfPart(int64_t count, int64_t part, int64_t parts);

struct PlainRun {
  RandomSequence draws{0.0f};  // the sequence whose first values line 1 takes
  int64_t count = 0;           // lines of the whole run
  int64_t part = 1;            // the part of it to write, of `parts`
  int64_t parts = 1;
  WritingStyle style;
  int threads = 1;             // that draw the lines (see BlockWork::threads)
};

// Writes the lines of `run`'s part to `file` and closes it. The part that
// begins the run writes what comes before the first record (the csv header,
// json's bracket) and the part that ends it what comes after the last.
// `progress`, when not null, hears of every block written.
WriteReport WritePlainNamesTo(OutputFile& file, const PlainRun& run,
                              const FirstNameTables& first_names, const NameTable& last_names,
                              RunProgress* progress);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_PLAIN_PLAIN_NAMES_H_
