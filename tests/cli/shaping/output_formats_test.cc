/*
 * Checks byte for byte what a NameRecordWriter puts into a GrowingBuffer in each format. Calls go
 * in the order Begin, one write for each record, End, because headings, brackets and the commas
 * between records depend on it. The first test pins the records of ordinary strings against
 * literal text. The later ones then take ordinary strings as the reference for slot texts of a
 * NameTable and padded texts of Spellings, so a fault common to both ways would show only in the
 * first test.
 */
#include "cli/shaping/output_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cli/shaping/spellings.h"
#include "core/growing_buffer.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

using NamePairs = std::vector<std::pair<std::string, std::string>>;

// Makes one whole output from ordinary strings. Begin and End are called even when there are no
// names, which is how the empty cases arise: "[]" and a line end for JSON, nothing at all for JSON
// lines.
std::string Written(OutputFormat format, const NamePairs& names,
                    LineEnd line_end = LineEnd::kCrLf, bool sex_field = false) {
  GrowingBuffer buffer;
  NameRecordWriter records(buffer, format, line_end, sex_field);
  records.Begin();
  for (size_t i = 0; i < names.size(); ++i) {
    if (sex_field) {
      // The sexes alternate by index starting with female, so the rows that expect the field must
      // list a female name first, as with MARY and then JOHN.
      records.WriteWithSex(names[i].first, names[i].second, i % 2 == 0 ? Sex::kFemale : Sex::kMale);
    } else {
      records.Write(names[i].first, names[i].second);
    }
  }
  records.End();
  // The bytes have to be copied out here, since the buffer is gone once the function returns.
  return std::string(buffer.bytes());
}

// A new format must be added here by hand, or the two tests that loop over this list would pass
// without ever meeting it.
constexpr OutputFormat kEveryFormat[] = {OutputFormat::kTxt, OutputFormat::kCsv,
                                         OutputFormat::kJson, OutputFormat::kJsonl};

TEST(OutputFormatsTest, RecordsOfEachFormat) {
  struct Case {
    const char* what;
    OutputFormat format;
    NamePairs names;
    std::string written;
    // Rows that leave out the last two members get CR LF and no sex field.
    LineEnd line_end = LineEnd::kCrLf;
    bool sex_field = false;
  };
  const Case cases[] = {
      {"txt", OutputFormat::kTxt, {{"JAMES", "SMITH"}, {"JOHN", "DOE"}},
       "JAMES SMITH\r\nJOHN DOE\r\n"},
      {"csv plain", OutputFormat::kCsv, {{"JAMES", "SMITH"}}, "first,last\r\nJAMES,SMITH\r\n"},
      {"csv comma and quote", OutputFormat::kCsv, {{"JR, JAMES", "\"BIG\" SMITH"}},
       "first,last\r\n\"JR, JAMES\",\"\"\"BIG\"\" SMITH\"\r\n"},
      {"csv byte above 0x7F left as it is", OutputFormat::kCsv, {{"JOS\xC9", "M\xDCLLER"}},
       "first,last\r\nJOS\xC9,M\xDCLLER\r\n"},
      {"csv empty name", OutputFormat::kCsv, {{"", "SMITH"}}, "first,last\r\n,SMITH\r\n"},
      {"json", OutputFormat::kJson, {{"James", "Smith"}, {"John", "Doe"}},
       "[\r\n  {\"first\": \"James\", \"last\": \"Smith\"},\r\n"
       "  {\"first\": \"John\", \"last\": \"Doe\"}\r\n]\r\n"},
      {"json escapes", OutputFormat::kJson, {{"A\"B\\C", std::string("D\x01\x1F\x7F", 4)}},
       "[\r\n  {\"first\": \"A\\\"B\\\\C\", \"last\": \"D\\u0001\\u001f\x7F\"}\r\n]\r\n"},
      {"json UTF-8 passed on", OutputFormat::kJson, {{"Jos\xC3\xA9", "M\xC3\xBCller"}},
       "[\r\n  {\"first\": \"Jos\xC3\xA9\", \"last\": \"M\xC3\xBCller\"}\r\n]\r\n"},
      {"json without names", OutputFormat::kJson, {}, "[]\r\n"},
      {"jsonl", OutputFormat::kJsonl, {{"James", "Smith"}, {"A\"B", "D\x01"}},
       "{\"first\": \"James\", \"last\": \"Smith\"}\r\n"
       "{\"first\": \"A\\\"B\", \"last\": \"D\\u0001\"}\r\n"},
      {"jsonl without names", OutputFormat::kJsonl, {}, ""},
      {"txt lf", OutputFormat::kTxt, {{"JAMES", "SMITH"}, {"JOHN", "DOE"}},
       "JAMES SMITH\nJOHN DOE\n", LineEnd::kLf},
      {"csv lf", OutputFormat::kCsv, {{"JR, JAMES", "SMITH"}}, "first,last\n\"JR, JAMES\",SMITH\n",
       LineEnd::kLf},
      {"json lf", OutputFormat::kJson, {{"James", "Smith"}, {"John", "Doe"}},
       "[\n  {\"first\": \"James\", \"last\": \"Smith\"},\n"
       "  {\"first\": \"John\", \"last\": \"Doe\"}\n]\n",
       LineEnd::kLf},
      {"json lf without names", OutputFormat::kJson, {}, "[]\n", LineEnd::kLf},
      {"jsonl lf", OutputFormat::kJsonl, {{"James", "Smith"}},
       "{\"first\": \"James\", \"last\": \"Smith\"}\n", LineEnd::kLf},
      {"txt has no sex field", OutputFormat::kTxt, {{"MARY", "SMITH"}, {"JOHN", "DOE"}},
       "MARY SMITH\nJOHN DOE\n", LineEnd::kLf, true},
      {"csv sex field", OutputFormat::kCsv, {{"MARY", "SMITH"}, {"JOHN", "DOE"}},
       "first,last,sex\nMARY,SMITH,female\nJOHN,DOE,male\n", LineEnd::kLf, true},
      {"json sex field", OutputFormat::kJson, {{"Mary", "Smith"}},
       "[\r\n  {\"first\": \"Mary\", \"last\": \"Smith\", \"sex\": \"female\"}\r\n]\r\n",
       LineEnd::kCrLf, true},
      {"jsonl sex field", OutputFormat::kJsonl, {{"Mary", "Smith"}, {"John", "Doe"}},
       "{\"first\": \"Mary\", \"last\": \"Smith\", \"sex\": \"female\"}\n"
       "{\"first\": \"John\", \"last\": \"Doe\", \"sex\": \"male\"}\n",
       LineEnd::kLf, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Written(c.format, c.names, c.line_end, c.sex_field), c.written);
  }
}

// Names as the tables handed them out make the same records as the same
// names in ordinary texts, in every format; only a table's texts may take
// the quicker way.
static_assert(!std::is_invocable_v<decltype(&NameRecordWriter::WriteSlotTexts), NameRecordWriter&,
                                   std::string_view, std::string_view>);
TEST(OutputFormatsTest, SlotTextsMakeTheSameRecords) {
  // The names differ in length, 5 letters against 14, so that a copy of fixed size would show up
  // if the end of the text were not taken from its real length.
  const NameTable table = TableOf({{"JAMES", 1}, {"MAXIMILIANUSXX", 1}, {"SMITH", 1}}, 4);
  // Slots come up more than once, and slot 2 serves as both names of one record, so writing a text
  // must leave it fit to be written again.
  const std::pair<int32_t, int32_t> slot_pairs[] = {{1, 3}, {2, 3}, {4, 1}, {2, 2}};
  for (const OutputFormat format : kEveryFormat) {
    for (const LineEnd line_end : {LineEnd::kCrLf, LineEnd::kLf}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) +
                   (line_end == LineEnd::kLf ? " lf" : " crlf"));
      NamePairs names;
      GrowingBuffer buffer;
      NameRecordWriter records(buffer, format, line_end);
      records.Begin();
      for (const auto& [first, last] : slot_pairs) {
        records.WriteSlotTexts(table.SlotText(first), table.SlotText(last));
        // Copying into std::string leaves only the characters of the name, so the reference cannot
        // lean on anything the table keeps around them.
        names.emplace_back(table.SlotText(first), table.SlotText(last));
      }
      records.End();
      // Written is called without the sex field, to match the writer above, which was made without
      // it too.
      EXPECT_EQ(buffer.bytes(), Written(format, names, line_end));
    }
  }
}

// Padded texts, as a --unique run that numbers its names keeps them, make
// the same records as ordinary texts, in every format, with and without
// the sex field.
TEST(OutputFormatsTest, PaddedTextsMakeTheSameRecords) {
  // The lengths cover an empty name, 15 bytes and 20 bytes, on both sides of the 16-byte step.
  // O"BRIEN, JR needs quoting in CSV and escaping in JSON, and the last pair has bytes above 0x7F.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"JAMES", "SMITH"}, {std::string(15, 'M'), "O\"BRIEN, JR"}, {"", std::string(20, 'W')},
      {"Jos\xC3\xA9", "M\xC3\xBCller"}};
  Spellings spellings;
  for (const auto& [first, last] : names) {
    // Ids follow the order of adding, so the first name of pair i gets id 2 * i and the last name
    // 2 * i + 1: pair 1 has ids 2 and 3. The loop below relies on this.
    spellings.Add(first);
    spellings.Add(last);
  }
  for (const OutputFormat format : kEveryFormat) {
    for (const bool sex_field : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(format)) + (sex_field ? " with sex" : ""));
      // The line end each time the other way, so that both meet each format.
      const LineEnd line_end = sex_field ? LineEnd::kLf : LineEnd::kCrLf;
      GrowingBuffer padded;
      GrowingBuffer plain;
      // Two writers run side by side because Written takes only ordinary strings; they must be
      // made with the same settings for their bytes to be comparable.
      NameRecordWriter padded_records(padded, format, line_end, sex_field);
      NameRecordWriter plain_records(plain, format, line_end, sex_field);
      padded_records.Begin();
      plain_records.Begin();
      for (size_t i = 0; i < names.size(); ++i) {
        const PaddedText first = spellings.Padded(2 * i);
        const PaddedText last = spellings.Padded(2 * i + 1);
        const Sex sex = i % 2 == 0 ? Sex::kFemale : Sex::kMale;
        if (sex_field) {
          padded_records.WriteWithSex(first, last, sex);
          plain_records.WriteWithSex(names[i].first, names[i].second, sex);
        } else {
          padded_records.Write(first, last);
          plain_records.Write(names[i].first, names[i].second);
        }
      }
      padded_records.End();
      plain_records.End();
      // Compared only after End, so that the closing of each format is covered as well.
      EXPECT_EQ(padded.bytes(), plain.bytes());
    }
  }
}

}  // namespace
}  // namespace ostrelle
