/*
 * Turns pairs of names into csv, jsonl or json records and appends them to the caller's buffer.
 * The opening, the records and the closing must reach the output in that order, but different
 * writers may make them: WritePlainNamesTo uses a new one for each block. Whether a record came
 * before is the only state that changes between calls. Names are not converted here, so JSON text
 * must arrive as UTF-8, which SpellingFor arranges.
 */
#include "cli/shaping/output_formats.h"

namespace ostrelle {
namespace {

bool NeedsCsvQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

// `after_records` lets a block drawn apart from the earlier ones start with the comma json needs
// between records.
NameRecordWriter::NameRecordWriter(GrowingBuffer& buffer, OutputFormat format, LineEnd line_end,
                                   bool sex_field, bool after_records)
    : buffer_(buffer),
      format_(format),
      line_end_(line_end),
      sex_field_(sex_field),
      wrote_record_(after_records) {}

void NameRecordWriter::Begin() {
  if (format_ == OutputFormat::kCsv) {
    buffer_.Append(sex_field_ ? "first,last,sex" : "first,last");
    buffer_.Append(LineEndText(line_end_));
  } else if (format_ == OutputFormat::kJson) {
    buffer_.Append("[");
  }
}

void NameRecordWriter::WriteCsvOrJson(std::string_view first, std::string_view last,
                                      const char* sex) {
  if (format_ == OutputFormat::kCsv) {
    AppendCsvField(first);
    buffer_.Append(",");
    AppendCsvField(last);
    // The header goes by sex_field_ but this goes by `sex`, so the two must agree or the columns
    // shift.
    if (sex != nullptr) {
      buffer_.Append(",");
      buffer_.Append(sex);
    }
    buffer_.Append(LineEndText(line_end_));
  } else if (format_ == OutputFormat::kJsonl) {
    AppendJsonObject(first, last, sex);
    buffer_.Append(LineEndText(line_end_));
  } else {
    // Each record on a line of its own, after the comma that ends the one
    // before it.
    if (wrote_record_) buffer_.Append(",");
    // The line end comes before the record, leaving its line open for a comma or for End.
    buffer_.Append(LineEndText(line_end_));
    buffer_.Append("  ");
    AppendJsonObject(first, last, sex);
  }
  wrote_record_ = true;
}

void NameRecordWriter::End() {
  if (format_ != OutputFormat::kJson) return;
  // Without records the brackets meet as "[]".
  if (wrote_record_) buffer_.Append(LineEndText(line_end_));
  buffer_.Append("]");
  buffer_.Append(LineEndText(line_end_));
}

void NameRecordWriter::AppendJsonObject(std::string_view first, std::string_view last,
                                        const char* sex) {
  buffer_.Append("{\"first\": ");
  AppendJsonString(first);
  buffer_.Append(", \"last\": ");
  AppendJsonString(last);
  if (sex != nullptr) {
    buffer_.Append(", \"sex\": \"");
    buffer_.Append(sex);
    buffer_.Append("\"");
  }
  buffer_.Append("}");
}

void NameRecordWriter::AppendCsvField(std::string_view field) {
  if (!NeedsCsvQuotes(field)) {
    buffer_.Append(field);
    return;
  }
  buffer_.Append("\"");
  // For a"b, the loop appends a" and a second quote, leaving b for the append below.
  for (size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
    buffer_.Append(field.substr(0, quote + 1));
    buffer_.Append("\"");  // a quote inside a quoted field is doubled
    field.remove_prefix(quote + 1);
  }
  buffer_.Append(field);
  buffer_.Append("\"");
}

void NameRecordWriter::AppendJsonString(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  buffer_.Append("\"");
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      const char escaped[2] = {'\\', c};
      buffer_.Append(std::string_view(escaped, 2));
    } else if (byte < 0x20) {
      const char escaped[6] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
      buffer_.Append(std::string_view(escaped, 6));
    } else {
      buffer_.Append(std::string_view(&c, 1));
    }
  }
  buffer_.Append("\"");
}

}  // namespace ostrelle
