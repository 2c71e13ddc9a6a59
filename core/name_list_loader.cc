#include "core/name_list_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "core/list_reading/byte_masks.h"
#include "core/list_reading/frequency_field.h"
#include "core/list_reading/line_end_search.h"
#include "core/name_list_format.h"
#include "core/number_from_text.h"
#include "core/output_buffer.h"
#include "core/port/bits.h"
#include "core/slot_count.h"

namespace ostrelle {
namespace {

constexpr size_t kFrequencyFieldEnd = kLineFieldsLength;
// Files are read through one buffer of this size, whatever their lines. It
// lives on the stack of Read rather than on the heap, and so does the output
// buffer that a run fills after loading its lists: those are the pages this
// buffer has already touched, so writing costs no new page faults. Hence
// this buffer is never the smaller of the two.
constexpr size_t kReadBufferSize = 64 * 1024;
static_assert(kReadBufferSize >= OutputBuffer::kSize,
              "the output buffer's stack pages are the ones reading the lists touched");
// What the read buffer holds behind a read's bytes: enough for the 16-byte
// steps of the line-end search and of the quick way to stay inside it.
constexpr size_t kReadBufferSlack = NameTable::kTextCopyLength;
static_assert(kReadBufferSlack >= 15, "FindLineEndFrom reads up to 15 bytes past a read");

int64_t AddToRunningTotal(int64_t total, int32_t count) {
  // Only a file of billions of huge lines could get here; hold the total
  // rather than wrap it.
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 2;
  const int64_t sum = total + count;
  return std::clamp<int64_t>(sum, -kLimit, kLimit);
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// TrimSpaces of the name field of a line that holds both fields, from the
// field's mask of blanks: nearly every line of a list, read without a loop.
// REQUIRES: line holds at least 16 bytes.
std::string_view NameOfFullLine(const char* line) {
  static_assert(kNameFieldLength <= 16, "the name field fits one mask");
  constexpr uint32_t kNameField = (uint32_t{1} << kNameFieldLength) - 1;
  const uint32_t filled = ~BlankMask16(line) & kNameField;
  if (filled == 0) return std::string_view();
  const int first = LowestSetBit(filled);
  const int last = HighestSetBit(filled);
  return std::string_view(line + first, static_cast<size_t>(last - first + 1));
}

// The slot count of a frequency field: the common shapes without the
// general number reader, which gives the same counts (a test checks every
// field of their kind).
int32_t SlotCountOfField(std::string_view field) {
  const std::optional<int32_t> common = CommonFrequencyFieldSlotCount(field);
  return common ? *common : SlotCountFromFrequency(NumberFromText(field));
}

// What an observer is told of a line: its fields as the line's first bytes
// (at most 20) give them, and what storing its `slot_count` slots did, of
// which `stored` fell inside the table.
NameListLine DescribeLine(std::string_view line_start, std::string_view name,
                          std::string_view field, int32_t slot_count, int64_t stored) {
  NameListLine line;
  line.name = name;
  const NumberReading number = ReadNumber(field);
  line.has_number = number.has_digits;
  line.frequency = number.value;
  line.name_cut = line_start.size() > kNameFieldLength &&
                  line_start[kNameFieldLength - 1] != ' ' && field[0] != ' ' &&
                  field[0] != '\t' && !line.has_number;
  line.slot_count = slot_count;
  line.slots_outside = slot_count > 0 ? slot_count - stored : 0;
  return line;
}

// Splits a list into lines and stores each line's name in the table. Only a
// line's first 20 bytes matter, so a line of any length costs no memory.
class NameListReader {
 public:
  NameListReader(NameTable table, NameListObserver* observer)
      : table_(std::move(table)), observer_(observer) {}

  // The system's reason for the first read that failed, if any did.
  const std::string& read_failure() const { return read_failure_; }

  // How many names the table holds, where the reading alone tells: while
  // no line takes the running total back, each line's run starts right
  // after the last one's, so every line that stored a slot with a name
  // added a name of its own. Saves a pass over every slot of the table.
  std::optional<int32_t> NamesStored() const {
    if (total_went_back_) return std::nullopt;
    return names_in_file_order_;
  }

  NameTable Read(InputFile& file) {
    // The slack behind what a read fills lets the line-end search and the
    // quick way read a line's bytes 16 at a time, and copy a name whole, up
    // to the read's end. On the stack for the output buffer's sake: see
    // kReadBufferSize.
    std::array<char, kReadBufferSize + kReadBufferSlack> buffer;
    bool previous_read_failed = false;
    for (;;) {
      IoResult read = file.Read(buffer.data(), kReadBufferSize);
      if (!read.ok) {
        // What was read of the current line is lost; it counts as an empty
        // line. Reading goes on unless the next read fails as well.
        if (read_failure_.empty()) read_failure_ = read.reason;
        if (previous_read_failed) break;
        previous_read_failed = true;
        line_length_ = 0;
        skip_line_feed_ = false;
        EndLine();
        continue;
      }
      previous_read_failed = false;
      if (read.bytes == 0) break;
      if (!Split(buffer.data(), buffer.data() + read.bytes)) break;
    }
    if (line_length_ > 0) EndLine();  // a last line without a line end
    table_.SetFilledTotal(running_total_);
    return std::move(table_);
  }

 private:
  // Handles the lines in [begin, end). Returns false at the end of the text.
  // REQUIRES: [begin, end) lies in the read buffer.
  bool Split(const char* begin, const char* end) {
    const char* p = begin;  // where the current line goes on in this buffer
    if (skip_line_feed_ && p < end) {
      if (*p == '\n') ++p;
      skip_line_feed_ = false;
    }
    // The quick way tells nobody about its lines, so it serves only a load
    // without an observer; every other line goes to HandleLine.
    const bool quick = observer_ == nullptr;
    if (quick && line_length_ == 0) p = StoreQuickLines(p, end);
    for (const char* line_end = FindLineEndFrom(p, end); line_end != end;
         line_end = FindLineEndFrom(p, end)) {
      if (*line_end == kEndOfText) {
        AppendToLine(p, line_end);
        return false;
      }
      if (line_length_ > 0) {
        AppendToLine(p, line_end);
        EndLine();
      } else {
        const auto length = static_cast<size_t>(line_end - p);
        HandleLine(std::string_view(p, std::min(length, kFrequencyFieldEnd)));
      }
      p = NextLineStart(line_end, end);
      if (quick) p = StoreQuickLines(p, end);  // back to the quick way
    }
    AppendToLine(p, end);  // the line goes on in the next buffer
    return true;
  }

  // Where the line after the one ending at line_end starts: past its line
  // end, and past the LF of a CR LF, which may have to wait for the next
  // buffer.
  const char* NextLineStart(const char* line_end, const char* end) {
    const char* next = line_end + 1;
    if (*line_end == '\r') {
      if (next == end) {
        skip_line_feed_ = true;
      } else if (*next == '\n') {
        ++next;
      }
    }
    return next;
  }

  // Stores the lines from `line` on, for as long as each holds both fields
  // and ends in this buffer, its frequency field has the census shape and
  // the table can store its name the quick way: nearly every line of a
  // list, read where it lies, with nobody to tell about it. Returns where
  // the first line it leaves to HandleLine starts. Everything the loop
  // changes is held in locals, for the reason NameTable::StoreBatch gives.
  // REQUIRES: no line collected across buffers is pending.
  const char* StoreQuickLines(const char* line, const char* end) {
    NameTable::StoreBatch batch(table_);
    int64_t total = running_total_;
    int32_t stored = 0;
    // A line of both fields and its line end must lie in the buffer. The
    // masks below read 16 bytes at a time, past a line's end at times, but
    // never past the read buffer's slack.
    while (end - line > static_cast<ptrdiff_t>(kLineFieldsLength)) {
      if (LineEndByteMask16(line) != 0) break;
      const int32_t slot_count =
          CensusFrequencyWordSlotCount(FrequencyWordAt(line + kFrequencyFieldEnd - 8));
      if (slot_count == 0) break;
      const char* line_end = FindLineEndFrom(line + kLineFieldsLength, end);
      if (line_end == end || *line_end == kEndOfText) break;
      const int32_t stored_slots =
          batch.TryStoreRun(total + 1, slot_count, NameOfFullLine(line));
      if (stored_slots < 0) break;
      // A line adds at most 10,000 slots, so the total stays far from any
      // limit.
      total += slot_count;
      if (stored_slots > 0) ++stored;
      line = NextLineStart(line_end, end);
    }
    running_total_ = total;
    names_in_file_order_ += stored;
    return line;
  }

  void AppendToLine(const char* begin, const char* end) {
    const size_t length = static_cast<size_t>(end - begin);
    if (line_length_ < kFrequencyFieldEnd) {
      const size_t kept = std::min(length, kFrequencyFieldEnd - line_length_);
      std::memcpy(line_start_.data() + line_length_, begin, kept);
    }
    line_length_ = std::min(line_length_ + length, kFrequencyFieldEnd + 1);
  }

  // Ends a line that was collected across buffers.
  void EndLine() {
    HandleLine(std::string_view(line_start_.data(), std::min(line_length_, kFrequencyFieldEnd)));
    line_length_ = 0;
  }

  // Handles a line from its first bytes, at most 20 of them, the same way
  // whether or not anybody is told about it: stores its slots, then tells
  // the observer, if there is one, what it found.
  void HandleLine(std::string_view line_start) {
    const std::string_view name = TrimSpaces(line_start.substr(0, kNameFieldLength));
    const std::string_view field =
        line_start.size() > kNameFieldLength ? line_start.substr(kNameFieldLength) : "";
    const int32_t slot_count = SlotCountOfField(field);
    const int64_t stored = Store(name, slot_count);
    if (observer_ != nullptr) {
      observer_->OnLine(DescribeLine(line_start, name, field, slot_count, stored));
    }
  }

  // Stores the line's slots and moves the running total on; returns how
  // many slots were stored.
  int64_t Store(std::string_view name, int32_t slot_count) {
    const int64_t stored =
        slot_count > 0 ? table_.StoreRun(running_total_ + 1, slot_count, name) : 0;
    running_total_ = AddToRunningTotal(running_total_, slot_count);
    if (stored > 0 && !name.empty()) ++names_in_file_order_;
    if (slot_count < 0) total_went_back_ = true;
    return stored;
  }

  NameTable table_;
  NameListObserver* observer_;
  std::string read_failure_;
  int64_t running_total_ = 0;
  std::array<char, kFrequencyFieldEnd> line_start_{};
  size_t line_length_ = 0;  // held at 21 once past the fields
  bool skip_line_feed_ = false;  // the last buffer ended with a CR
  int32_t names_in_file_order_ = 0;  // lines that stored a name in a slot
  bool total_went_back_ = false;     // a line's slot count was negative
};

NameListLoad LoadInto(NameTable table, InputFile& file, NameListObserver* observer) {
  NameListLoad load;
  load.opened = true;
  NameListReader reader(std::move(table), observer);
  load.table = reader.Read(file);
  load.read_failure = reader.read_failure();
  const std::optional<int32_t> names_stored = reader.NamesStored();
  load.names_stored = names_stored ? *names_stored : load.table.CountStoredNames();
  return load;
}

}  // namespace

NameListLoad LoadNameTableFrom(InputFile& file, int32_t capacity, NameListObserver* observer) {
  return LoadInto(NameTable(capacity), file, observer);
}

NameListLoad LoadNameTable(const std::string& file_name, int32_t capacity,
                           NameListObserver* observer, ReadSharing sharing) {
  NameTable table(capacity);
  std::string reason;
  std::unique_ptr<InputFile> file = OpenInputFile(file_name, &reason, sharing);
  if (file == nullptr) {
    NameListLoad load;
    load.table = std::move(table);
    load.open_failure = reason;
    return load;
  }
  return LoadInto(std::move(table), *file, observer);
}

}  // namespace ostrelle
