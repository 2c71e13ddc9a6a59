/*
 * Collects lines of randomly drawn names in a fixed buffer in front of the file; a failed write
 * does not stop the loop but stays recorded in the buffer until closing turns it into the report.
 */
#include "core/name_writer.h"

#include <memory>

#include "core/full_name_draws.h"

namespace ostrelle {

WriteReport FinishWriting(OutputBuffer& buffer, OutputFile& file) {
  // Has to precede Close and the ok() checks: up to 64 KiB may still be waiting, and the buffer
  // does not flush itself when destroyed.
  buffer.Flush();
  const IoResult closed = file.Close();
  WriteReport report;
  report.created = true;
  report.complete = buffer.ok() && closed.ok;
  // The buffer's first write failure takes precedence; the close result counts only when every
  // write succeeded.
  report.failure = !buffer.ok() ? buffer.failure() : closed.reason;
  report.placing_failed = buffer.ok() && closed.placing_failed;
  report.reader_gone = !buffer.ok() ? buffer.reader_gone() : closed.reader_gone;
  return report;
}

WriteReport WriteRandomNamesTo(OutputFile& file, int32_t name_count,
                               const NameTable& first_names, const NameTable& last_names) {
  FullNameDraws draws(first_names, last_names, name_count);
  OutputBuffer buffer(file);
  for (int32_t line = 1; line <= name_count; ++line) {
    const DrawnFullName name = draws.Next();
    AppendSlotTextLine(buffer, name.first_name, name.surname);
  }
  return FinishWriting(buffer, file);
}

WriteReport WriteRandomNames(const std::string& output_path, int16_t name_count,
                             const NameTable& first_names, const NameTable& last_names) {
  WriteReport report;
  std::unique_ptr<OutputFile> file = CreateOutputFile(output_path, &report.failure);
  // The report leaves with created still false.
  if (file == nullptr) return report;
  return WriteRandomNamesTo(*file, name_count, first_names, last_names);
}

}  // namespace ostrelle
