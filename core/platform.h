// The core's one seam to the operating system: reading and writing files and
// reading the local clock. Exactly one of platform_windows.cc and
// platform_posix.cc is compiled into a build.
//
// Paths are 8-bit texts in the system's ANSI code page (on POSIX, bytes passed
// to the file system unchanged). Failures come back as the system's own reason,
// turned into text in one place per platform.

#ifndef OSTRELLE_CORE_PLATFORM_H_
#define OSTRELLE_CORE_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace ostrelle {

// What a single read or write achieved.
struct IoResult {
  size_t bytes = 0;     // bytes transferred; 0 with ok at the end of a file
  bool ok = true;       // false when the system reported a failure
  std::string reason;   // the system's reason when !ok
};

// A file opened for reading only, never created, shared with no one while
// open. Closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads the next bytes of the file, at most `size`.
  virtual IoResult Read(char* buffer, size_t size) = 0;
};

// A file opened for writing only and shared with no one while open.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes up to `size` bytes; a short count with ok is possible.
  virtual IoResult Write(const char* data, size_t size) = 0;
  // On a disk file, sets the end of file at the current write position; then
  // releases the file. REQUIRES: called at most once.
  virtual IoResult Close() = 0;
};

// Opens `path` for reading. Returns null and sets *reason when it cannot.
std::unique_ptr<InputFile> OpenInputFile(const std::string& path,
                                         std::string* reason);

// Creates `path`, or opens an existing file there and empties it when it is a
// disk file (devices and pipes are left as they are). Nothing is appended to
// former contents. Returns null and sets *reason when the file cannot be
// opened; the file system is then left unchanged.
std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                             std::string* reason);

// The process's standard output as an OutputFile; closing it flushes nothing
// and leaves the stream open for the process.
std::unique_ptr<OutputFile> StandardOutputFile();

// Zeroed memory for a name table, committed page by page as it is first
// touched, so that reserving more than a list needs costs only address space.
// Where the system offers it, a large block is backed by huge pages: filling
// a table then takes a handful of page faults instead of hundreds, which is
// most of the cost of loading a list on machines where faults are slow.
class ZeroedMemory {
 public:
  ZeroedMemory() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit ZeroedMemory(size_t bytes);
  ~ZeroedMemory() { Release(); }
  ZeroedMemory(ZeroedMemory&& other) noexcept { *this = std::move(other); }
  ZeroedMemory& operator=(ZeroedMemory&& other) noexcept {
    if (this != &other) {
      Release();
      std::swap(mapping_, other.mapping_);
      std::swap(mapping_size_, other.mapping_size_);
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
    }
    return *this;
  }
  ZeroedMemory(const ZeroedMemory&) = delete;
  ZeroedMemory& operator=(const ZeroedMemory&) = delete;

  char* data() const { return data_; }
  size_t size() const { return size_; }
  void Release();

 private:
  void* mapping_ = nullptr;  // what the system handed out
  size_t mapping_size_ = 0;
  char* data_ = nullptr;     // the usable, possibly aligned, part of it
  size_t size_ = 0;
};

// The local time of day.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};
TimeOfDay LocalTimeOfDay();

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_PLATFORM_H_
