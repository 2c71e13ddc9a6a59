#include "cli/shaping/output_formats.h"

namespace ostrelle {
namespace {

constexpr char kLineEnd[] = "\r\n";

bool NeedsCsvQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

}  // namespace

NameRecordWriter::NameRecordWriter(GrowingBuffer& buffer, OutputFormat format, bool sex_field,
                                   bool after_records)
    : buffer_(buffer), format_(format), sex_field_(sex_field), wrote_record_(after_records) {}

void NameRecordWriter::Begin() {
  if (format_ == OutputFormat::kCsv) {
    buffer_.Append(sex_field_ ? "first,last,sex" : "first,last");
    buffer_.Append(kLineEnd);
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
    if (sex != nullptr) {
      buffer_.Append(",");
      buffer_.Append(sex);
    }
    buffer_.Append(kLineEnd);
  } else {
    buffer_.Append(wrote_record_ ? ",\r\n  {\"first\": " : "\r\n  {\"first\": ");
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
  wrote_record_ = true;
}

void NameRecordWriter::End() {
  if (format_ != OutputFormat::kJson) return;
  if (wrote_record_) buffer_.Append(kLineEnd);
  buffer_.Append("]");
  buffer_.Append(kLineEnd);
}

void NameRecordWriter::AppendCsvField(std::string_view field) {
  if (!NeedsCsvQuotes(field)) {
    buffer_.Append(field);
    return;
  }
  buffer_.Append("\"");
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
