/*
 * Finds the names that stand on more than one line while keeping memory bounded. Note files each
 * record under a partition chosen by the name's hash, so all lines of one name meet in the same
 * partition, and SpillAll moves the buffers to scratch files when too many records are held.
 * Finish tallies one partition at a time and merges the repeats into one short list. Lines must be
 * noted in rising order, and Finish called once after the last, because it empties the partitions
 * as it goes.
 */
#include "cli/check/repeated_names.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/fnv1a_hash.h"

namespace ostrelle {
namespace {

// 256 partitions: a list of 256 MiB holds at most about 50 million
// different names, so one partition's tally stays near 200,000 names.
constexpr size_t kPartitions = 256;
// Names kept in memory before the partitions go to their files: 512 Ki
// records of 20 bytes, 10 MiB (up to twice that as the buffers grow).
constexpr size_t kMostBuffered = 512 * 1024;

size_t PartitionOf(std::string_view name) {
  Fnv1aHash hash;
  hash.Add(name);
  return static_cast<size_t>(hash.Folded() % kPartitions);
}

// The count goes on past kLinesKept, while `lines` holds just the first ones noted.
struct Tally {
  int64_t count = 0;
  uint32_t lines[RepeatedNameFinder::kLinesKept] = {};
};

}  // namespace

struct RepeatedNameFinder::Partition {
  std::vector<Record> buffer;           // the latest lines, in line order
  std::unique_ptr<ScratchFile> file;    // the earlier ones, when there were too many
};

// The constructor and destructor stand below Partition because making and destroying the
// partitions needs its complete type.
RepeatedNameFinder::RepeatedNameFinder() : partitions_(kPartitions) {}
RepeatedNameFinder::~RepeatedNameFinder() = default;

void RepeatedNameFinder::Note(std::string_view name, int64_t line) {
  Record record;
  // Line numbers are held in 32 bits, so they must stay below 2^32.
  record.line = static_cast<uint32_t>(line);
  record.length = static_cast<uint8_t>(std::min(name.size(), kNameFieldLength));
  // Records go to the files as raw bytes, so the unused end of a short name is zeroed first. The
  // length, not a terminator, marks where the name ends.
  std::memset(record.name, 0, sizeof record.name);
  std::memcpy(record.name, name.data(), record.length);
  partitions_[PartitionOf(name)].buffer.push_back(record);
  if (++buffered_ >= kMostBuffered) SpillAll();
}

void RepeatedNameFinder::SpillAll() {
  buffered_ = 0;
  for (Partition& partition : partitions_) {
    // After a failure the buffers are still emptied, so memory stays bounded for the rest of the
    // list; Finish will return no names anyway.
    if (partition.buffer.empty() || !failure_.empty()) {
      partition.buffer.clear();
      continue;
    }
    if (partition.file == nullptr) partition.file = CreateScratchFile(&failure_);
    if (partition.file != nullptr) {
      const IoResult written =
          partition.file->Write(reinterpret_cast<const char*>(partition.buffer.data()),
                                partition.buffer.size() * sizeof(Record));
      if (!written.ok) failure_ = "a temporary file could not be written: " + written.reason;
    }
    partition.buffer.clear();
  }
}

std::vector<NameOnManyLines> RepeatedNameFinder::Finish(size_t shown, int64_t* repeated_count,
                                                        std::string* failure) {
  *repeated_count = 0;
  std::vector<NameOnManyLines> found;  // the first `shown` by second line, in that order
  std::unordered_map<std::string, Tally> tallies;
  const auto tally = [&](const Record& record) {
    Tally& name_tally = tallies[std::string(record.name, record.length)];
    if (name_tally.count < static_cast<int64_t>(kLinesKept)) {
      name_tally.lines[name_tally.count] = record.line;
    }
    ++name_tally.count;
  };
  std::vector<Record> chunk(4096);
  for (Partition& partition : partitions_) {
    // The file comes before the buffer because it holds the earlier lines; the other way round, a
    // tally would keep the wrong lines as its first.
    if (partition.file != nullptr && failure_.empty()) {
      IoResult read = partition.file->Rewind();
      size_t carried = 0;  // bytes of a record cut by the end of a read
      while (read.ok) {
        char* bytes = reinterpret_cast<char*>(chunk.data());
        read = partition.file->Read(bytes + carried, chunk.size() * sizeof(Record) - carried);
        if (!read.ok || read.bytes == 0) break;
        // A read may end inside a record. With records of 20 bytes, 50 bytes give 2 whole records
        // and 10 bytes carried to the front of the chunk, where the next read completes them.
        const size_t available = carried + read.bytes;
        const size_t records = available / sizeof(Record);
        for (size_t i = 0; i < records; ++i) tally(chunk[i]);
        carried = available - records * sizeof(Record);
        std::memmove(bytes, bytes + records * sizeof(Record), carried);
      }
      if (!read.ok) failure_ = "a temporary file could not be read: " + read.reason;
      partition.file.reset();
    }
    for (const Record& record : partition.buffer) tally(record);
    // Swapping with an empty vector gives the memory back, which clear() would not, so finished
    // partitions do not add up.
    std::vector<Record>().swap(partition.buffer);
    for (const auto& [name, name_tally] : tallies) {
      if (name_tally.count < 2) continue;
      ++*repeated_count;
      NameOnManyLines many;
      many.name = name;
      many.line_count = name_tally.count;
      const size_t kept = static_cast<size_t>(std::min<int64_t>(name_tally.count, kLinesKept));
      many.first_lines.assign(name_tally.lines, name_tally.lines + kept);
      const auto by_second_line = [](const NameOnManyLines& a, const NameOnManyLines& b) {
        return a.first_lines[1] < b.first_lines[1];
      };
      const auto at = std::upper_bound(found.begin(), found.end(), many, by_second_line);
      if (static_cast<size_t>(at - found.begin()) >= shown) continue;
      found.insert(at, std::move(many));
      if (found.size() > shown) found.pop_back();
    }
    std::unordered_map<std::string, Tally>().swap(tallies);
  }
  // A partition that failed may have held repeats, so the whole result is dropped rather than
  // given too low.
  if (!failure_.empty()) {
    *failure = failure_;
    *repeated_count = 0;
    return {};
  }
  return found;
}

}  // namespace ostrelle
