// Writing random full names: NameCount lines of "first last" CR LF, each name
// the text of a slot drawn at random from its table.

#ifndef OSTRELLE_CORE_NAME_WRITER_H_
#define OSTRELLE_CORE_NAME_WRITER_H_

#include <cstdint>
#include <string>

#include "core/name_table.h"
#include "core/platform.h"

namespace ostrelle {

// The most lines one run writes: the count is a 16-bit signed number.
inline constexpr int32_t kMaxNameCount = 32767;

// What writing achieved, for a caller that must not report success for a
// failure.
struct WriteReport {
  bool created = false;   // the file could be created or opened and emptied
  bool complete = false;  // every byte reached the file and it was closed
  std::string failure;    // the system's reason when either is false
};

// Creates `output_path` or empties the file there, writes max(0, name_count)
// lines and closes it. Each line draws a surname slot, then a first-name slot,
// from the slots each table has filled (from its whole capacity when it has
// filled none). When the file cannot be opened nothing is created or changed.
WriteReport WriteRandomNames(const std::string& output_path, int16_t name_count,
                             const NameTable& first_names, const NameTable& last_names);

// The same lines, written to a file the caller opened. Closes `file`.
WriteReport WriteRandomNamesTo(OutputFile& file, int32_t name_count,
                               const NameTable& first_names, const NameTable& last_names);

// The slot range a table's draws cover: its filled slots when it has any.
int32_t DrawRange(const NameTable& table);

// The two slots one line's names come from.
struct FullNameSlots {
  int32_t first_name = 0;
  int32_t surname = 0;
};

// Draws one line's slots from the given ranges. The surname is drawn first
// although it is written last: line k uses random values 2k - 1 and 2k, and
// replayed seeds rely on that order, in every way of writing names.
FullNameSlots DrawFullNameSlots(int32_t first_name_range, int32_t surname_range);

class OutputBuffer;

// Writes out what `buffer` holds and closes `file`, and says whether every
// byte reached it.
WriteReport FinishWriting(OutputBuffer& buffer, OutputFile& file);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_WRITER_H_
