// The formats names are written in: the program's own "first last" lines, CSV
// for spreadsheets, JSON and JSON Lines for programs. Every line ends in the
// run's line end: CR LF as the program's own files, or LF.

#ifndef OSTRELLE_CLI_SHAPING_OUTPUT_FORMATS_H_
#define OSTRELLE_CLI_SHAPING_OUTPUT_FORMATS_H_

#include <string>
#include <string_view>
#include <type_traits>

#include "cli/draws/name_sex.h"
#include "cli/shaping/padded_text.h"
#include "core/growing_buffer.h"
#include "core/line_end.h"
#include "core/name_writer.h"

namespace ostrelle {

enum class OutputFormat {
  kTxt,   // first last
  kCsv,   // a first,last header, then RFC 4180 rows
  kJson,   // [{"first": ..., "last": ...}, ...]
  kJsonl,  // {"first": ..., "last": ...} on each line (JSON Lines)
};

// Whether `format` is one of JSON's, whose text must be UTF-8.
constexpr bool IsJson(OutputFormat format) {
  return format == OutputFormat::kJson || format == OutputFormat::kJsonl;
}

// Writes full names, already spelled, as records of one format, into a
// buffer that the caller writes out.
class NameRecordWriter {
 public:
  // With `sex_field`, csv and json records carry each name's sex after its
  // surname (txt lines never do), and names are written with WriteWithSex.
  // `after_records` says that records of the same document come before
  // these, written elsewhere (an earlier block or part of the run): a json
  // record then begins with the comma that separates it from them. Every
  // line ends in `line_end`.
  NameRecordWriter(GrowingBuffer& buffer, OutputFormat format, LineEnd line_end,
                   bool sex_field = false, bool after_records = false);
  NameRecordWriter(const NameRecordWriter&) = delete;
  NameRecordWriter& operator=(const NameRecordWriter&) = delete;

  // What comes before the first record (the CSV header, JSON's bracket;
  // JSON Lines has none).
  void Begin();
  // REQUIRES: for JSON and JSON Lines, both names are UTF-8.
  void Write(std::string_view first, std::string_view last) { WriteRecord(first, last); }
  // Write for names as the tables handed them out, whose lines
  // AppendSlotTextLine copies the quicker way.
  void WriteSlotTexts(SlotText first, SlotText last) { WriteRecord(first, last); }
  // Write for padded texts, whose txt lines are copied in fixed steps too;
  // only Spellings makes one, so no ordinary text takes this way.
  void Write(PaddedText first, PaddedText last) { WriteRecord(first, last); }
  // Write for a writer with the sex field, for ordinary and padded texts.
  void WriteWithSex(std::string_view first, std::string_view last, Sex sex) {
    WriteRecordWithSex(first, last, sex);
  }
  void WriteWithSex(PaddedText first, PaddedText last, Sex sex) {
    WriteRecordWithSex(first, last, sex);
  }
  // What comes after the last record. REQUIRES: for JSON, a record was
  // written, here or before (after_records), or none was in the whole document.
  void End();

 private:
  // Write for ordinary texts or slot texts, whose txt lines differ only in
  // how the names are copied.
  template <typename Text>
  void WriteRecord(Text first, Text last) {
    static_assert(!std::is_same_v<Text, PaddedText> ||
                      kPaddedTextLineOverrun <= GrowingBuffer::kClaimOverrun,
                  "a copy stays within the line and the room behind it");
    // The program's own lines are nearly every run's: written here, inline.
    if (format_ != OutputFormat::kTxt) return WriteCsvOrJson(first, last);
    AppendLineOfNames(buffer_, first, last, line_end_);
  }
  template <typename Text>
  void WriteRecordWithSex(Text first, Text last, Sex sex) {
    // txt lines have no sex field.
    if (format_ != OutputFormat::kTxt) return WriteCsvOrJson(first, last, SexText(sex));
    WriteRecord(first, last);
  }
  // Write for the formats other than txt, which WriteRecord and WriteWithSex
  // handle themselves; `sex` is null for records without the sex field.
  void WriteCsvOrJson(std::string_view first, std::string_view last, const char* sex = nullptr);
  void AppendCsvField(std::string_view field);
  void AppendJsonString(std::string_view text);

  void AppendJsonObject(std::string_view first, std::string_view last, const char* sex);

  GrowingBuffer& buffer_;
  OutputFormat format_;
  LineEnd line_end_;
  bool sex_field_;
  // Whether a record of the document came before, here or elsewhere
  // (after_records): only JSON, whose records are separated by commas, asks.
  bool wrote_record_ = false;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_OUTPUT_FORMATS_H_
