/*
 * Gives tests real files in a temporary folder and in-memory files with scripted faults. A
 * ScratchFolder makes its directory on construction, builds paths under it, and deletes the tree
 * on destruction, so paths it returned are good only while it lives. The in-memory reader and
 * writer keep their own position or buffer and report failures through IoResult, letting a test
 * exercise short transfers and errors without a real disk.
 */
#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace ostrelle {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "ostrelle-test";
  if (info != nullptr) name += std::string("-") + info->name();
  // A parameterized test's name contains '/', which would otherwise turn one folder name into
  // nested ones.
  std::replace(name.begin(), name.end(), '/', '-');
  // The clock value separates runs of the same test; the counter separates folders made within one
  // process, even at the same clock reading.
  const fs::path base = fs::temp_directory_path() /
                        (name + "-" + std::to_string(std::chrono::steady_clock::now()
                                                         .time_since_epoch()
                                                         .count() % 1000000000) +
                         "-" + std::to_string(counter++));
  fs::create_directories(base);
  path_ = base.string();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken permissions away from the folder or its direct entries, which could
  // block the removal. The error_code overloads keep failures here from throwing out of the
  // destructor.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::directory_iterator(path_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::PathOf(const std::string& name) const {
  return (fs::path(path_) / name).string();
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = PathOf(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "could not write " << path;
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "could not read " << path;
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

std::string NumberedLines(const std::string& what, size_t size) {
  std::string bytes;
  // Whole lines are added until there are enough bytes, then the last is cut: "a" with size 7
  // gives "a 0", CR LF, "a ".
  for (int line = 0; bytes.size() < size; ++line) bytes += what + " " + std::to_string(line) + "\r\n";
  bytes.resize(size);
  return bytes;
}

std::string FirstDifference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  // When one string is a prefix of the other, this stops at the shorter length: "abc" against
  // "abcd" differ from byte 3.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return "they differ from byte " + std::to_string(at) + ": " + std::to_string(actual.size()) +
         " bytes where " + std::to_string(expected.size()) + " were expected";
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

MemoryInputFile::MemoryInputFile(std::string bytes, size_t chunk, std::vector<int> failing_reads)
    : bytes_(std::move(bytes)), chunk_(chunk), failing_reads_(std::move(failing_reads)) {}

IoResult MemoryInputFile::Read(char* buffer, size_t size) {
  // Failed reads are counted too, but leave position_ alone, so the next successful read continues
  // with the same bytes.
  const int this_read = reads_++;
  IoResult result;
  if (std::find(failing_reads_.begin(), failing_reads_.end(), this_read) != failing_reads_.end()) {
    result.ok = false;
    result.reason = "simulated read failure";
    return result;
  }
  // position_ never passes the end, so the subtraction cannot wrap; at the end n is 0.
  const size_t n = std::min({size, chunk_, bytes_.size() - position_});
  std::copy_n(bytes_.data() + position_, n, buffer);
  position_ += n;
  result.bytes = n;
  return result;
}

IoResult MemoryOutputFile::Write(const char* data, size_t size) {
  ++writes_;
  IoResult result;
  // With capacity 10 and 8 bytes held, room is 2: a write of 5 stores 2 and reports 2, and the
  // next write fails.
  const size_t room = capacity_ - std::min(capacity_, bytes_.size());
  if (room == 0) {
    result.ok = false;
    result.reason = reader_leaves_ ? "Broken pipe" : "There is not enough space on the disk.";
    result.reader_gone = reader_leaves_;
    return result;
  }
  result.bytes = std::min(room, size);
  bytes_.append(data, result.bytes);
  return result;
}

IoResult MemoryOutputFile::Close() {
  closed_ = true;
  IoResult result;
  if (!close_failure_.empty()) {
    result.ok = false;
    result.reason = close_failure_;
    result.reader_gone = close_reader_gone_;
  }
  return result;
}

std::string CensusFolder() {
  const fs::path folder = OSTRELLE_CENSUS_DIR;
  std::error_code ignored;
  if (!fs::exists(folder / "dist.male.first", ignored)) return std::string();
  return folder.string();
}

}  // namespace ostrelle
