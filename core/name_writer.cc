#include "core/name_writer.h"

#include <memory>

#include "core/output_buffer.h"
#include "core/random_draws.h"

namespace ostrelle {

int32_t DrawRange(const NameTable& table) {
  // Drawing over the whole capacity would make every list that falls short of
  // it write mostly empty names.
  return table.filled_total() >= 1 ? table.filled_total() : table.capacity();
}

FullNameSlots DrawFullNameSlots(int32_t first_name_range, int32_t surname_range) {
  FullNameSlots slots;
  slots.surname = DrawSlot(surname_range);
  slots.first_name = DrawSlot(first_name_range);
  return slots;
}

WriteReport FinishWriting(OutputBuffer& buffer, OutputFile& file) {
  buffer.Flush();
  const IoResult closed = file.Close();
  WriteReport report;
  report.created = true;
  report.complete = buffer.ok() && closed.ok;
  report.failure = !buffer.ok() ? buffer.failure() : closed.reason;
  return report;
}

WriteReport WriteRandomNamesTo(OutputFile& file, int32_t name_count,
                               const NameTable& first_names, const NameTable& last_names) {
  const int32_t first_name_range = DrawRange(first_names);
  const int32_t last_name_range = DrawRange(last_names);
  OutputBuffer buffer(file);
  for (int32_t line = 1; line <= name_count; ++line) {
    const FullNameSlots slots = DrawFullNameSlots(first_name_range, last_name_range);
    buffer.Append(first_names.SlotText(slots.first_name));
    buffer.Append(" ");
    buffer.Append(last_names.SlotText(slots.surname));
    buffer.Append("\r\n");
  }
  return FinishWriting(buffer, file);
}

WriteReport WriteRandomNames(const std::string& output_path, int16_t name_count,
                             const NameTable& first_names, const NameTable& last_names) {
  WriteReport report;
  std::unique_ptr<OutputFile> file = CreateOutputFile(output_path, &report.failure);
  if (file == nullptr) return report;
  return WriteRandomNamesTo(*file, name_count, first_names, last_names);
}

}  // namespace ostrelle
