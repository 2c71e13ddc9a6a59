#include "cli/list_check.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/name_list_loader.h"
#include "core/number_from_text.h"
#include "core/slot_count.h"

namespace ostrelle {
namespace {

constexpr size_t kNameFieldLength = 14;
constexpr size_t kFrequencyFieldLength = 6;
constexpr char kEndOfText = 0x1A;
constexpr size_t kRepeatedNamesShown = 5;

// Hands the loader bytes already read, so that the figures it gives and the
// lines checked here come from the same bytes.
class BytesInputFile : public InputFile {
 public:
  explicit BytesInputFile(std::string_view bytes) : bytes_(bytes) {}
  IoResult Read(char* buffer, size_t size) override {
    IoResult result;
    result.bytes = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), result.bytes);
    bytes_.remove_prefix(result.bytes);
    return result;
  }

 private:
  std::string_view bytes_;
};

// Splits a list into lines as the loader does: at CR, LF or CR LF, up to a
// 0x1A byte, with a last line that has no line end counted when it holds
// anything. Only a line's first 20 bytes are kept, all its fields take, so a
// list with a gigabyte line costs no memory here either.
template <typename Visit>
class LineSplitter {
 public:
  explicit LineSplitter(Visit visit) : visit_(visit) {}

  void Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (ended_) return;
      if (after_cr_) {
        after_cr_ = false;
        if (c == '\n') continue;
      }
      if (c == kEndOfText) {
        ended_ = true;
      } else if (c == '\r' || c == '\n') {
        EndLine();
        after_cr_ = c == '\r';
      } else {
        if (line_.size() < kKeptBytes) line_ += c;
        has_bytes_ = true;
      }
    }
  }

  void Finish() {
    if (has_bytes_) EndLine();
  }

 private:
  static constexpr size_t kKeptBytes = 20;

  void EndLine() {
    visit_(std::string_view(line_));
    line_.clear();
    has_bytes_ = false;
  }

  Visit visit_;
  std::string line_;
  bool has_bytes_ = false;
  bool after_cr_ = false;
  bool ended_ = false;
};

bool HoldsNumber(std::string_view line) {
  if (line.size() <= kNameFieldLength) return false;
  return ReadNumber(line.substr(kNameFieldLength, kFrequencyFieldLength)).has_digits;
}

// The name field is full and the next column goes on with something other
// than a blank or a number: the name was longer than the field.
bool NameIsCut(std::string_view line) {
  return line.size() > kNameFieldLength && line[kNameFieldLength - 1] != ' ' &&
         line[kNameFieldLength] != ' ' && line[kNameFieldLength] != '\t' && !HoldsNumber(line);
}

// Tracks where each line's run of slots lands, as the loader stores them.
class SlotAccount {
 public:
  explicit SlotAccount(int32_t capacity) : capacity_(capacity) {}

  // Returns how many of the line's slots fall outside the table.
  int64_t AddLine(int32_t slot_count) {
    int64_t outside = 0;
    if (slot_count > 0) {
      const int64_t first = running_total_ + 1;
      const int64_t last = running_total_ + slot_count;
      const int64_t inside = std::max<int64_t>(
          0, std::min<int64_t>(last, capacity_) - std::max<int64_t>(first, 1) + 1);
      outside = slot_count - inside;
    }
    running_total_ += slot_count;
    return outside;
  }

 private:
  int32_t capacity_;
  int64_t running_total_ = 0;
};

class LineChecker {
 public:
  // `names_hint`: about how many different names the list holds.
  LineChecker(ListCheck& check, int32_t capacity, size_t names_hint)
      : check_(check), slots_(capacity) {
    seen_.reserve(names_hint);
  }

  void CheckLine(std::string_view line) {
    const int32_t number = ++check_.lines_read;
    const NameListEntry entry = ParseNameListLine(line.substr(0, 20));
    const int32_t slot_count = SlotCountFromFrequency(entry.frequency);
    check_.frequency_sum += entry.frequency;
    const int64_t outside = slots_.AddLine(slot_count);
    if (outside > 0) {
      check_.slots_not_fitting += outside;
      check_.lines_not_fitting.Add(number);
    }
    if (!HoldsNumber(line)) check_.frequencies_without_number.Add(number);
    if (slot_count <= 0) check_.negative_frequencies.Add(number);
    if (NameIsCut(line)) check_.cut_names.Add(number);
    if (entry.name.empty()) {
      check_.blank_names.Add(number);
    } else {
      NoteName(entry.name, number);
    }
  }

  void Finish() {
    check_.repeated_name_count = static_cast<int64_t>(repeated_.size());
    if (repeated_.size() > kRepeatedNamesShown) repeated_.resize(kRepeatedNamesShown);
    check_.repeated_names = std::move(repeated_);
  }

 private:
  // Most names are on one line: only their first line is kept until a
  // second one turns up.
  struct Seen {
    int32_t first_line;
    size_t repeated_index;  // into repeated_, or kNotRepeated
  };
  static constexpr size_t kNotRepeated = static_cast<size_t>(-1);

  void NoteName(std::string_view name, int32_t line) {
    const auto [entry, added] = seen_.try_emplace(std::string(name), Seen{line, kNotRepeated});
    if (added) return;
    Seen& seen = entry->second;
    if (seen.repeated_index == kNotRepeated) {
      seen.repeated_index = repeated_.size();
      repeated_.push_back(RepeatedName{std::string(name), {}});
      repeated_.back().lines.Add(seen.first_line);
    }
    repeated_[seen.repeated_index].lines.Add(line);
  }

  ListCheck& check_;
  SlotAccount slots_;
  std::unordered_map<std::string, Seen> seen_;
  std::vector<RepeatedName> repeated_;
};

// Checks the lines `feed` hands over; the loader's figures come from `load`.
template <typename Feed>
ListCheck CheckLines(const NameListLoad& load, int32_t capacity, Feed feed) {
  ListCheck check;
  check.opened = true;
  check.capacity = capacity;
  check.names_stored = load.names_stored;
  check.slots_filled = load.table.filled_total();
  LineChecker checker(check, capacity, static_cast<size_t>(load.names_stored));
  auto visit = [&checker](std::string_view line) { checker.CheckLine(line); };
  LineSplitter<decltype(visit)> lines(visit);
  feed(lines, check);
  lines.Finish();
  checker.Finish();
  return check;
}

}  // namespace

ListCheck CheckNameListBytes(std::string_view bytes, int32_t capacity) {
  BytesInputFile file(bytes);
  const NameListLoad load = LoadNameTableFrom(file, capacity);
  return CheckLines(load, capacity, [bytes](auto& lines, ListCheck&) { lines.Feed(bytes); });
}

ListCheck CheckNameList(const std::string& path, int32_t capacity) {
  // The list is read twice, by the loader and line by line here, so that
  // neither needs the whole file in memory.
  const NameListLoad load = LoadNameTable(path, capacity);
  std::string reason;
  std::unique_ptr<InputFile> file = load.opened ? OpenInputFile(path, &reason) : nullptr;
  if (file == nullptr) {
    ListCheck check;
    check.capacity = capacity;
    check.open_failure = load.opened ? reason : load.open_failure;
    return check;
  }
  return CheckLines(load, capacity, [&file](auto& lines, ListCheck& check) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const IoResult read = file->Read(buffer.data(), buffer.size());
      if (!read.ok) {
        check.read_failure = read.reason;
        return;
      }
      if (read.bytes == 0) return;
      lines.Feed(std::string_view(buffer.data(), read.bytes));
    }
  });
}

}  // namespace ostrelle
