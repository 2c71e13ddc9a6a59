// Test helpers: a scratch folder per test, files written and read back byte
// for byte, and in-memory files that fail or split their bytes on demand.

#ifndef OSTRELLE_TESTS_TEST_FILES_H_
#define OSTRELLE_TESTS_TEST_FILES_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/platform.h"

namespace ostrelle {

// A fresh, empty folder, removed with everything in it when destroyed.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const;
  // Writes `bytes` to `name` inside the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// The whole contents of a file; fails the test when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);
// `size` bytes of CR LF lines that say `what` and their number, so that
// bytes out of place in a file show where they came from.
std::string NumberedLines(const std::string& what, size_t size);

// Empty when `actual` is `expected`; else where they first differ and how
// long each is: comparing large files whole, a test's failure would
// otherwise print both, and take minutes to work out their difference.
std::string FirstDifference(const std::string& actual, const std::string& expected);
// The names of the entries of `folder`, in the order the system lists them.
std::vector<std::string> NamesIn(const std::string& folder);

// An InputFile over bytes in memory that hands them out at most `chunk` at a
// time, and fails the reads whose numbers (from 0) are listed.
class MemoryInputFile : public InputFile {
 public:
  MemoryInputFile(std::string bytes, size_t chunk, std::vector<int> failing_reads = {});
  IoResult Read(char* buffer, size_t size) override;

 private:
  std::string bytes_;
  size_t chunk_;
  std::vector<int> failing_reads_;
  size_t position_ = 0;
  int reads_ = 0;
};

// An OutputFile that keeps what it is given, and can stop taking bytes after
// `capacity` of them, as a full disk does, or fail its close, as a network
// drive or a disk quota can once the bytes seemed written.
class MemoryOutputFile : public OutputFile {
 public:
  explicit MemoryOutputFile(size_t capacity = static_cast<size_t>(-1)) : capacity_(capacity) {}
  IoResult Write(const char* data, size_t size) override;
  IoResult Close() override;
  // Makes Close fail with `reason`, as a pipe whose reader left when
  // `reader_gone`.
  void FailCloseWith(std::string reason, bool reader_gone = false) {
    close_failure_ = std::move(reason);
    close_reader_gone_ = reader_gone;
  }
  // Once full, fails as a pipe whose reader has gone rather than a full disk.
  void LoseReaderWhenFull() { reader_leaves_ = true; }

  const std::string& bytes() const { return bytes_; }
  int writes() const { return writes_; }
  bool closed() const { return closed_; }

 private:
  size_t capacity_;
  std::string bytes_;
  int writes_ = 0;
  bool closed_ = false;
  std::string close_failure_;  // empty: the close succeeds
  bool close_reader_gone_ = false;
  bool reader_leaves_ = false;
};

// The census lists' folder, or empty when it is not there.
std::string CensusFolder();

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_TEST_FILES_H_
