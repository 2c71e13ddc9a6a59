// The core's one seam to the operating system: reading and writing files,
// naming them, reading the local clock and the system's randomness, and
// running work on threads.
// Exactly one of platform_windows.cc and platform_posix.cc is compiled into a
// build.
//
// Paths are 8-bit texts in the system's ANSI code page (on POSIX, bytes passed
// to the file system unchanged). Failures come back as the system's own reason,
// turned into text in one place per platform.

#ifndef OSTRELLE_CORE_PLATFORM_H_
#define OSTRELLE_CORE_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrelle {

// What a single read or write achieved.
struct IoResult {
  size_t bytes = 0;     // bytes transferred; 0 with ok at the end of a file
  bool ok = true;       // false when the system reported a failure
  std::string reason;   // the system's reason when !ok
  // Closing a replacement: every byte was written, but the new file could
  // not be put in the former one's place; reason says which way failed.
  bool placing_failed = false;
  // A write to a pipe whose reader has gone (EPIPE, or Windows's
  // ERROR_NO_DATA, ERROR_BROKEN_PIPE and ERROR_PIPE_NOT_CONNECTED): nobody
  // wants the rest, which callers end quietly rather than report.
  bool reader_gone = false;

  static IoResult PlacingFailed(std::string why) {
    IoResult result;
    result.ok = false;
    result.placing_failed = true;
    result.reason = std::move(why);
    return result;
  }
};

// A file opened for reading only, never created, shared as OpenInputFile
// was asked. Closed when destroyed.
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
  // Whether the bytes go to a terminal (a console on Windows), where a
  // person reads them as they come.
  virtual bool IsTerminal() const { return false; }
  // Whether they go to the very terminal standard error shows, where a
  // line drawn over on standard error would run into them. On POSIX the
  // two are one when they are the same terminal device, whatever path
  // leads to it, or when either is /dev/tty, the process's own terminal;
  // a second terminal is not the same one. On Windows a process has one
  // console, so any two console handles show it.
  virtual bool IsStandardErrorsTerminal() const { return false; }
};

// The most bytes a name list may hold: 256 MiB, eighty times the largest
// real list (the census surname list, 3 MiB). A list is read to its end, so
// without a bound a link to a device that never ends (/dev/zero) would keep a
// run going for ever.
inline constexpr uint64_t kLargestListFile = uint64_t{256} << 20;

// How long reading waits for a program to open a FIFO for writing.
inline constexpr int kFifoWriterWaitSeconds = 5;

// Whether others may read a file while it is open for reading. The Windows
// program holds its lists to itself while it loads them; ostrelle-cli lets
// other readers in, so that runs started together can all read the lists.
// POSIX shares every file in any case.
enum class ReadSharing { kNone, kReaders };

// Opens `path` for reading. Returns null and sets *reason when it cannot.
// A read that would go past kLargestListFile bytes fails, and says so. On
// POSIX a FIFO that no program opens for writing within
// kFifoWriterWaitSeconds fails its first read instead of waiting for ever; a
// pipe with a writer (a shell's <(...)) is read as it comes.
std::unique_ptr<InputFile> OpenInputFile(const std::string& path, std::string* reason,
                                         ReadSharing sharing = ReadSharing::kNone);

// Creates `path`, or opens an existing file there and empties it when it is a
// disk file (devices and pipes are left as they are). Nothing is appended to
// former contents. Returns null and sets *reason when the file cannot be
// opened; the file system is then left unchanged.
std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                             std::string* reason);

// Writes `path` so that it is never left half written: a regular file (or a
// path where nothing is yet) is written to a temporary file in the same
// folder first; until every byte is in, and whenever a write fails, the
// former file keeps every byte and the temporary file is removed (on POSIX
// also when the process is stopped by a signal; on Windows by a console
// control event). Close() then puts the new bytes in place:
//   - on POSIX, by renaming the temporary file over the former one when
//     the new file can carry its identity: one name only, its owner and
//     group, extended attributes and ACLs, and its permission bits with
//     setuid, setgid and sticky;
//   - otherwise, when that rename is refused (a sticky folder, a mount
//     point), and on Windows for every existing file, by copying them into
//     the former file itself, which keeps all of it but its bytes; a new
//     file on Windows takes the temporary file's place by a move. The copy
//     holds the file to itself (on POSIX an exclusive flock, refused when
//     another holds one), and stop signals or console control events that
//     come meanwhile wait until it is done.
// A Close() that fails after every byte was written sets placing_failed and
// says which way failed. Anything else (a device, a FIFO) is opened and
// written in place, as CreateOutputFile does; on POSIX a name that stands
// for an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is
// written through that descriptor, as standard output is. A link is
// followed: the file it leads to is written, not the link, and a file it
// leads to that is not there yet is a new file, made beside where it will be. Returns null and
// sets *reason when the file cannot be written; nothing is changed then.
std::unique_ptr<OutputFile> CreateReplacementFile(const std::string& path,
                                                  std::string* reason);

// A file for data too large to keep in memory: written, then read back from
// its start. It lives in the system's folder for temporary files and is
// removed when destroyed, and by the system should the process end first.
class ScratchFile {
 public:
  virtual ~ScratchFile() = default;
  // Writes all of `size` bytes, or fails.
  virtual IoResult Write(const char* data, size_t size) = 0;
  // Makes the next Read begin at the file's start.
  virtual IoResult Rewind() = 0;
  // Reads the next bytes, at most `size`; 0 bytes at the end.
  virtual IoResult Read(char* buffer, size_t size) = 0;
};

// Returns null and sets *reason when no such file can be made.
std::unique_ptr<ScratchFile> CreateScratchFile(std::string* reason);

// The process's standard output as an OutputFile; closing it flushes nothing
// and leaves the stream open for the process.
std::unique_ptr<OutputFile> StandardOutputFile();

// Makes a write to a pipe whose reader has gone fail (with reader_gone set)
// rather than end the process at once, so that a run can unwind, removing
// its temporary files and releasing what it holds, before it ends with
// EndAsWriterWithoutReader().
void ReportBrokenPipesAsWriteFailures();

// Ends the process as a writer whose reader went away ends, without a word:
// on POSIX by SIGPIPE, as the system would have ended it (a shell shows
// nothing and reports 128 + 13 = 141 to `set -o pipefail`); on Windows,
// which has no such signal, with exit code 141, the number a POSIX shell
// would have reported.
[[noreturn]] void EndAsWriterWithoutReader();
inline constexpr int kExitCodeOfSigpipe = 128 + 13;

// The path of `file_name` inside `folder`, joined by the rules of the system
// the program runs on. An empty folder is the current one.
std::string PathInFolder(const std::string& folder, const std::string& file_name);

// What tells one file from every other on the system, whatever path or link
// leads to it: the device or volume, and the file's number on it.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t file = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && file == other.file;
  }
};

// The identity of the file `path` leads to, following links; nothing when
// no file is there or the system will not say.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// The identity of the file the process's standard output is, when it is a
// file the system can tell (not a terminal or a pipe it cannot name).
std::optional<FileIdentity> IdentifyStandardOutput();
// The same for standard error.
std::optional<FileIdentity> IdentifyStandardError();

// Fills `buffer` from the system's source of cryptographic randomness.
// Returns false when the system has none to give.
bool ReadSystemRandomness(void* buffer, size_t size);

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

// Work running on a thread of its own. The C++ library's threads are not
// used directly: the shipped Windows programs are built with a runtime whose
// threads would need Windows Vista, and they must run on NT 4.0.
class Thread {
 public:
  // REQUIRES: Join() was called.
  virtual ~Thread() = default;
  // Waits until the work has returned.
  virtual void Join() = 0;
};

// Starts `work` on a new thread. Returns null when the system will not start
// one. `work` must not throw.
std::unique_ptr<Thread> StartThread(std::function<void()> work);

// A signal from one thread to another, as a flag: Give raises it (once, however
// often it is given), and Wait waits until it is raised and lowers it.
class ThreadSignal {
 public:
  virtual ~ThreadSignal() = default;
  virtual void Give() = 0;
  virtual void Wait() = 0;
};

// A signal, raised from the start when `given`; null when the system has
// none to give.
std::unique_ptr<ThreadSignal> CreateThreadSignal(bool given);

// Has threads started from now on allocate from the heap the process
// started with, not each from a heap of its own: an allocator that gives a
// thread its own heap reserves room for it, which a limit on the memory the
// process may address counts, so a run could not find out up front what its
// threads will take. Threads then share the heap's lock, which costs
// little where they seldom allocate.
void ShareOneHeapAmongThreads();

// How many processors the process may run on; at least 1.
int ProcessorCount();

// Lets another thread that is ready to run have this thread's processor,
// or returns at once when none is: for a thread that watches for another's
// change for a moment before it sleeps, without keeping a busy machine's
// work waiting.
void YieldToReadyThreads();

// Whether the process's standard error is a terminal (a console on
// Windows), where a person watches what is written.
bool StandardErrorIsTerminal();

// A clock in milliseconds for measuring how long something takes: only the
// difference of two readings means anything, and it wraps after 49 days.
uint32_t MillisecondTicks();

// The local time of day.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};
TimeOfDay LocalTimeOfDay();

// The folder that holds the running program's executable file; empty when
// the system does not tell.
std::string ExecutableFolder();

// The folders directly inside a folder, by name in byte order.
struct FolderListing {
  bool ok = false;                     // whether the folder could be read
  std::string reason;                  // the system's reason when it could not
  std::vector<std::string> subfolders;
};
FolderListing ListSubfolders(const std::string& folder);

// Whether two names of entries in one folder name the same entry, as the
// file system compares them: byte for byte on POSIX, without regard to case
// on Windows.
bool FileNamesMatch(const std::string& one, const std::string& other);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_PLATFORM_H_
