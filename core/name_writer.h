// Writing random full names: NameCount lines of "first last" CR LF, each name
// the text of a slot drawn at random from its table. The line writers below
// also end lines in LF alone, for the command-line tool's files on systems
// whose tools expect that.

#ifndef OSTRELLE_CORE_NAME_WRITER_H_
#define OSTRELLE_CORE_NAME_WRITER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/line_end.h"
#include "core/name_table.h"
#include "core/output_buffer.h"
#include "core/platform.h"
#include "core/slot_text.h"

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
  // The failure was a pipe whose reader has gone (IoResult::reader_gone).
  bool reader_gone = false;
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

// The longest line of two names: both as long as a name can be.
inline constexpr size_t kMaxNameLineLength = 2 * kMaxNameLength + 3;

// Putting a name into a line, by the kind of text it is. An ordinary text
// copies just its bytes. A slot text is copied in one step of
// SlotText::kCopyLength bytes rather than by a call that must look at its
// length, which a whole ostrelle-cli run on the census lists measurably
// gains from (docs/benchmarks.md); the bytes past the name are overwritten
// by what follows, or lie past the line. Each returns where the name ends.
inline char* PutName(char* at, std::string_view name) {
  std::memcpy(at, name.data(), name.size());
  return at + name.size();
}
inline char* PutName(char* at, SlotText name) {
  std::memcpy(at, name.data(), SlotText::kCopyLength);
  return at + name.size();
}

// How many bytes past its end a line of two slot texts may be written: the
// surname's copy runs past the line end behind it, which is one byte long
// at the shortest. A line of ordinary texts writes none.
inline constexpr size_t kSlotTextLineOverrun = SlotText::kCopyLength - 1;

// Puts the line of two names, "first last" and `end`, at `line`, and returns
// where it ends. REQUIRES: room for the line, and for slot texts
// kSlotTextLineOverrun bytes behind it.
template <typename Text>
inline char* PutNameLine(char* line, Text first_name, Text surname,
                         LineEnd end = LineEnd::kCrLf) {
  line = PutName(line, first_name);
  *line++ = ' ';
  line = PutName(line, surname);
  if (end == LineEnd::kCrLf) *line++ = '\r';
  *line++ = '\n';
  return line;
}

// Appends the line of two names to `buffer`, an OutputBuffer or a
// GrowingBuffer.
template <typename Text, typename Buffer>
inline void AppendLineOfNames(Buffer& buffer, Text first_name, Text surname,
                              LineEnd end = LineEnd::kCrLf) {
  static_assert(!std::is_same_v<Text, SlotText> || kSlotTextLineOverrun <= Buffer::kClaimOverrun,
                "a copy stays within the line and the room behind it");
  const std::string_view end_text = LineEndText(end);
  const size_t size = first_name.size() + 1 + surname.size() + end_text.size();
  if (char* line = buffer.Claim(size)) {  // nearly always: one check for the line
    PutNameLine(line, first_name, surname, end);
    return;
  }
  buffer.Append(first_name);
  buffer.Append(" ");
  buffer.Append(surname);
  buffer.Append(end_text);
}

// One line of the output file: the first name, a space, the surname, CR LF.
template <typename Buffer>
inline void AppendNameLine(Buffer& buffer, std::string_view first_name,
                           std::string_view surname) {
  AppendLineOfNames(buffer, first_name, surname);
}

// The same line for two names as the tables handed them out, each copied
// in one fixed step; a text that is not a slot's cannot be passed.
template <typename Buffer>
inline void AppendSlotTextLine(Buffer& buffer, SlotText first_name, SlotText surname) {
  AppendLineOfNames(buffer, first_name, surname);
}

// PutNameLine for a caller that claimed the room itself. REQUIRES: room for
// the line and kSlotTextLineOverrun bytes behind it.
inline char* PutSlotTextLine(char* line, SlotText first_name, SlotText surname,
                             LineEnd end = LineEnd::kCrLf) {
  return PutNameLine(line, first_name, surname, end);
}

// Writes out what `buffer` holds and closes `file`, and says whether every
// byte reached it.
WriteReport FinishWriting(OutputBuffer& buffer, OutputFile& file);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_WRITER_H_
