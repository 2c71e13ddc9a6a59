// Writing random full names: NameCount lines of "first last" CR LF, each name
// the text of a slot drawn at random from its table.

#ifndef OSTRELLE_CORE_NAME_WRITER_H_
#define OSTRELLE_CORE_NAME_WRITER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/name_table.h"
#include "core/output_buffer.h"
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
  // Every byte was written, but the new file could not take the former
  // one's place (see CreateReplacementFile).
  bool placing_failed = false;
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

// One line of the output file: the first name, a space, the surname, CR LF.
// `Buffer` is an OutputBuffer or a GrowingBuffer.
template <typename Buffer>
inline void AppendNameLine(Buffer& buffer, std::string_view first_name,
                           std::string_view surname) {
  const size_t size = first_name.size() + 1 + surname.size() + 2;
  if (char* line = buffer.Claim(size)) {  // nearly always: one check for the line
    std::memcpy(line, first_name.data(), first_name.size());
    line += first_name.size();
    *line++ = ' ';
    std::memcpy(line, surname.data(), surname.size());
    line += surname.size();
    line[0] = '\r';
    line[1] = '\n';
    return;
  }
  buffer.Append(first_name);
  buffer.Append(" ");
  buffer.Append(surname);
  buffer.Append("\r\n");
}

// The longest line of two names: both as long as a name can be.
inline constexpr size_t kMaxNameLineLength = 2 * kMaxNameLength + 3;

// Puts the line of two names that are texts of NameTable slots at `line`,
// and returns where it ends. Each name is copied in one step of
// NameTable::kTextCopyLength bytes rather than by a call that must look at
// its length, which a whole ostrelle-cli run on the census lists measurably
// gains from (docs/benchmarks.md). REQUIRES: both names are texts of
// NameTable slots; room for the line and kSlotTextLineOverrun bytes behind it.
inline constexpr size_t kSlotTextLineOverrun = NameTable::kTextCopyLength - 2;
inline char* PutSlotTextLine(char* line, std::string_view first_name, std::string_view surname) {
  // Each copy's bytes past its name are overwritten by what follows, or lie
  // past the line, in the room behind it.
  std::memcpy(line, first_name.data(), NameTable::kTextCopyLength);
  line += first_name.size();
  *line++ = ' ';
  std::memcpy(line, surname.data(), NameTable::kTextCopyLength);
  line += surname.size();
  line[0] = '\r';
  line[1] = '\n';
  return line + 2;
}

// AppendNameLine for names that are texts of NameTable slots, as drawn,
// written by PutSlotTextLine. REQUIRES: both names are texts of NameTable
// slots.
template <typename Buffer>
inline void AppendSlotTextLine(Buffer& buffer, std::string_view first_name,
                               std::string_view surname) {
  static_assert(kSlotTextLineOverrun <= Buffer::kClaimOverrun,
                "a copy stays within the line and the room behind it");
  const size_t size = first_name.size() + 1 + surname.size() + 2;
  char* line = buffer.Claim(size);
  if (line == nullptr) {
    AppendNameLine(buffer, first_name, surname);
    return;
  }
  PutSlotTextLine(line, first_name, surname);
}

// Writes out what `buffer` holds and closes `file`, and says whether every
// byte reached it.
WriteReport FinishWriting(OutputBuffer& buffer, OutputFile& file);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_WRITER_H_
