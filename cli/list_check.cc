#include "cli/list_check.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ostrelle {
namespace {

constexpr size_t kRepeatedNamesShown = 5;

// A 64-bit fingerprint of a name (FNV-1a, then a SplitMix64 finish so that
// every bit depends on every byte). Two different names share one with a
// chance of about n² / 2^65 for n names: about 1 in 4 million for a list of
// 3 million.
uint64_t NameFingerprint(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3u;
  }
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9u;
  hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBu;
  return hash ^ (hash >> 31);
}

// Finds the names that stand on more than one line while costing a few
// bytes a line, however many lines and names a list has: the fingerprint of
// each line's name, in line order, in blocks that never move (8 bytes a
// line), and an open-addressed index from fingerprint to the first line
// that had it (4 bytes a slot, at most 3/4 of the slots used). --check of
// a list of 3,000,000 different names peaks at 42.5 MiB, against 5.4 MiB
// for a plain run on it (bench/check_large_list.py); a map of every name
// took 303 MiB.
class RepeatFinder {
 public:
  // Notes the name of the next line; a blank name is never repeated.
  // Returns the first line that held it before, or 0 when none did; sets
  // *first_repeat when this is its second line.
  int64_t Note(std::string_view name, bool* first_repeat) {
    *first_repeat = false;
    // The index holds 32-bit line numbers; a list that long would have
    // taken 32 GiB here.
    if (count_ >= kMostLines) return 0;
    const int64_t line = static_cast<int64_t>(count_) + 1;
    if (name.empty()) {
      Append(0);
      return 0;
    }
    const uint64_t fingerprint = NameFingerprint(name) & ~kRepeatedBit;
    if (4 * (used_ + 1) > 3 * index_.size()) GrowIndex();
    const size_t mask = index_.size() - 1;
    for (size_t slot = static_cast<size_t>(fingerprint) & mask;; slot = (slot + 1) & mask) {
      const uint32_t earlier = index_[slot];
      if (earlier == 0) {
        index_[slot] = static_cast<uint32_t>(line);
        ++used_;
        Append(fingerprint);
        return 0;
      }
      uint64_t& known = At(earlier);
      if ((known & ~kRepeatedBit) != fingerprint) continue;
      Append(fingerprint);
      *first_repeat = (known & kRepeatedBit) == 0;
      known |= kRepeatedBit;
      return earlier;
    }
  }

 private:
  static constexpr uint64_t kRepeatedBit = 1;  // on the first line's entry
  static constexpr size_t kMostLines = UINT32_MAX;
  static constexpr size_t kBlock = 64 * 1024;  // fingerprints per block

  uint64_t& At(int64_t line) {
    const auto index = static_cast<size_t>(line - 1);
    return blocks_[index / kBlock][index % kBlock];
  }
  void Append(uint64_t fingerprint) {
    if (count_ % kBlock == 0) blocks_.push_back(std::make_unique<uint64_t[]>(kBlock));
    blocks_.back()[count_ % kBlock] = fingerprint;
    ++count_;
  }
  void GrowIndex() {
    std::vector<uint32_t> old = std::move(index_);
    index_.assign(old.empty() ? 1024 : 2 * old.size(), 0);
    const size_t mask = index_.size() - 1;
    for (uint32_t line : old) {
      if (line == 0) continue;
      size_t slot = static_cast<size_t>(At(line) & ~kRepeatedBit) & mask;
      while (index_[slot] != 0) slot = (slot + 1) & mask;
      index_[slot] = line;
    }
  }

  std::vector<std::unique_ptr<uint64_t[]>> blocks_;
  size_t count_ = 0;  // fingerprints kept: one a line, 0 for a blank name
  std::vector<uint32_t> index_;  // a line number, or 0 for a free slot
  size_t used_ = 0;
};

// Looks at each line as the loader hands it over, so that the lines checked
// are exactly the lines a run loads, read once.
class LineChecker : public NameListObserver {
 public:
  explicit LineChecker(ListCheck& check) : check_(check) {}

  void OnLine(const NameListLine& line) override {
    const int64_t number = ++check_.lines_read;
    check_.frequency_sum += line.frequency;
    if (line.slots_outside > 0) {
      check_.slots_not_fitting += line.slots_outside;
      check_.lines_not_fitting.Add(number);
    }
    if (!line.has_number) check_.frequencies_without_number.Add(number);
    if (line.slot_count <= 0) check_.negative_frequencies.Add(number);
    if (line.name_cut) check_.cut_names.Add(number);
    if (line.name.empty()) check_.blank_names.Add(number);
    NoteName(line.name, number);
  }

 private:
  void NoteName(std::string_view name, int64_t line) {
    bool first_repeat = false;
    const int64_t earlier = repeats_.Note(name, &first_repeat);
    if (earlier == 0) return;
    if (first_repeat) {
      ++check_.repeated_name_count;
      if (check_.repeated_names.size() == kRepeatedNamesShown) return;
      check_.repeated_names.push_back(RepeatedName{std::string(name), {}});
      check_.repeated_names.back().lines.Add(earlier);
      check_.repeated_names.back().lines.Add(line);
      return;
    }
    // Only the names shown keep their lines; there are at most five.
    for (RepeatedName& shown : check_.repeated_names) {
      if (shown.name == name) shown.lines.Add(line);
    }
  }

  ListCheck& check_;
  RepeatFinder repeats_;
};

// Loads a list through `load`, checking each line on the way.
template <typename Load>
ListCheck CheckWhileLoading(Load load) {
  ListCheck check;
  LineChecker checker(check);
  check.load = load(&checker);
  return check;
}

}  // namespace

ListCheck CheckNameListFrom(InputFile& file, int32_t capacity) {
  return CheckWhileLoading([&](NameListObserver* checker) {
    return LoadNameTableFrom(file, capacity, checker);
  });
}

ListCheck CheckNameList(const std::string& path, int32_t capacity) {
  return CheckWhileLoading([&](NameListObserver* checker) {
    return LoadNameTable(path, capacity, checker, ReadSharing::kReaders);
  });
}

}  // namespace ostrelle
