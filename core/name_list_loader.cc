#include "core/name_list_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/number_from_text.h"
#include "core/slot_count.h"

namespace ostrelle {
namespace {

constexpr size_t kNameFieldLength = 14;
constexpr size_t kFrequencyFieldEnd = 20;  // the frequency field is columns 15 to 20
constexpr char kEndOfText = 0x1A;
// Files are read through one buffer of this size, whatever their lines.
constexpr size_t kReadBufferSize = 64 * 1024;

// Finds line ends and the end-of-text byte in one buffer with memchr, which
// is far faster than looking at every byte of the long census lines.
class LineEndFinder {
 public:
  LineEndFinder(const char* begin, const char* end)
      : end_(end),
        next_cr_(Find(begin, '\r')),
        next_lf_(Find(begin, '\n')),
        next_end_of_text_(Find(begin, kEndOfText)) {}

  // The first CR, LF or 0x1A at or after `from`, or the buffer's end.
  const char* Next(const char* from) {
    if (next_cr_ < from) next_cr_ = Find(from, '\r');
    if (next_lf_ < from) next_lf_ = Find(from, '\n');
    if (next_end_of_text_ < from) next_end_of_text_ = Find(from, kEndOfText);
    return std::min({next_cr_, next_lf_, next_end_of_text_});
  }

 private:
  const char* Find(const char* from, char byte) const {
    const void* found = std::memchr(from, byte, static_cast<size_t>(end_ - from));
    return found != nullptr ? static_cast<const char*>(found) : end_;
  }

  const char* end_;
  const char* next_cr_;
  const char* next_lf_;
  const char* next_end_of_text_;
};

int64_t SaturatingAdd(int64_t total, int32_t count) {
  // Only a file of billions of huge lines could get here; hold the total
  // rather than wrap it.
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 2;
  const int64_t sum = total + count;
  return std::clamp<int64_t>(sum, -kLimit, kLimit);
}

// Splits a list into lines and stores each line's name in the table. Only a
// line's first 20 bytes matter, so a line of any length costs no memory.
class NameListReader {
 public:
  NameListReader(int32_t capacity, NameListObserver* observer)
      : table_(capacity), observer_(observer) {}

  // The system's reason for the first read that failed, if any did.
  const std::string& read_failure() const { return read_failure_; }

  NameTable Read(InputFile& file) {
    std::array<char, kReadBufferSize> buffer;
    bool previous_read_failed = false;
    for (;;) {
      IoResult read = file.Read(buffer.data(), buffer.size());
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
  bool Split(const char* begin, const char* end) {
    const char* p = begin;
    if (skip_line_feed_ && p < end) {
      if (*p == '\n') ++p;
      skip_line_feed_ = false;
    }
    LineEndFinder finder(p, end);
    while (p < end) {
      const char* line_end = finder.Next(p);
      if (line_end == end) {
        AppendToLine(p, line_end);  // the line goes on in the next buffer
        return true;
      }
      if (*line_end == kEndOfText) {
        AppendToLine(p, line_end);
        return false;
      }
      if (line_length_ == 0) {
        // The whole line is in this buffer: read its fields where they are.
        const size_t length = static_cast<size_t>(line_end - p);
        HandleLine(std::string_view(p, std::min(length, kFrequencyFieldEnd)));
      } else {
        AppendToLine(p, line_end);
        EndLine();
      }
      p = line_end + 1;
      if (*line_end == '\r') {
        if (p == end) {
          skip_line_feed_ = true;
        } else if (*p == '\n') {
          ++p;
        }
      }
    }
    return true;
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

  void HandleLine(std::string_view line_start) {
    const NameListEntry entry = ParseNameListLine(line_start);
    const int32_t slot_count = SlotCountFromFrequency(entry.frequency);
    const int64_t stored =
        slot_count > 0 ? table_.StoreRun(running_total_ + 1, slot_count, entry.name) : 0;
    running_total_ = SaturatingAdd(running_total_, slot_count);
    if (observer_ != nullptr) {
      observer_->OnLine({line_start, entry, slot_count, slot_count > 0 ? slot_count - stored : 0});
    }
  }

  NameTable table_;
  NameListObserver* observer_;
  std::string read_failure_;
  int64_t running_total_ = 0;
  std::array<char, kFrequencyFieldEnd> line_start_{};
  size_t line_length_ = 0;  // held at 21 once past the fields
  bool skip_line_feed_ = false;  // the last buffer ended with a CR
};

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

NameListEntry ParseNameListLine(std::string_view line_start) {
  NameListEntry entry;
  entry.name = TrimSpaces(line_start.substr(0, kNameFieldLength));
  if (line_start.size() > kNameFieldLength) {
    entry.frequency = NumberFromText(
        line_start.substr(kNameFieldLength, kFrequencyFieldEnd - kNameFieldLength));
  }
  return entry;
}

NameListLoad LoadNameTableFrom(InputFile& file, int32_t capacity, NameListObserver* observer) {
  NameListLoad load;
  load.opened = true;
  NameListReader reader(capacity, observer);
  load.table = reader.Read(file);
  load.read_failure = reader.read_failure();
  load.names_stored = load.table.CountStoredNames();
  return load;
}

NameListLoad LoadNameTable(const std::string& file_name, int32_t capacity,
                           NameListObserver* observer) {
  std::string reason;
  std::unique_ptr<InputFile> file = OpenInputFile(file_name, &reason);
  if (file == nullptr) {
    NameListLoad load;
    load.table = NameTable(capacity);
    load.open_failure = reason;
    return load;
  }
  return LoadNameTableFrom(*file, capacity, observer);
}

}  // namespace ostrelle
