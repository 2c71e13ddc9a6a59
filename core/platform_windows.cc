// Windows side of the platform seam. Every file-system call runs with the
// system's critical-error boxes suppressed, so that a drive that is not ready
// fails quietly like any other error instead of stopping the user with a box.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/ansi_text_windows.h"
#include "core/console_events_windows.h"
#include "core/critical_error_boxes_windows.h"
#include "core/in_place_copy_windows.h"
#include "core/list_size_bound.h"
#include "core/platform.h"
#include "core/port/coverage_counters.h"

namespace ostrelle {
namespace {

// Turns a Windows error code into the system's own words, in the ANSI code
// page like every other text of the program.
std::string WindowsError(DWORD error_code) {
  char* text = nullptr;
  DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string reason;
  if (length > 0 && text != nullptr) reason.assign(text, length);
  ::LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
    reason.pop_back();
  }
  if (reason.empty()) reason = "Windows error " + std::to_string(error_code);
  return reason;
}

// Owns one file handle.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ~ScopedHandle() { Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  HANDLE get() const { return handle_; }
  // Gives up ownership without closing.
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  bool Close() {
    if (!IsValid()) return true;
    BOOL closed;
    {
      CriticalErrorBoxesSuppressed suppressed;
      closed = ::CloseHandle(handle_);
    }
    handle_ = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

 private:
  HANDLE handle_;
};

// Every open of a file by path: with the critical-error boxes held back, so
// that a missing disk is a failure to report rather than a box that waits
// for someone. INVALID_HANDLE_VALUE on failure, and GetLastError() says why.
HANDLE OpenFileHandle(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition,
                      DWORD flags) {
  CriticalErrorBoxesSuppressed suppressed;
  return ::CreateFileW(path.c_str(), access, sharing, nullptr, disposition, flags, nullptr);
}

IoResult LastErrorResult() {
  const DWORD error = ::GetLastError();
  IoResult result;
  result.ok = false;
  result.reason = WindowsError(error);
  // A pipe whose reader closed its end: Windows says ERROR_NO_DATA (the
  // pipe is being closed) or ERROR_BROKEN_PIPE, and Wine, for a pipe to a
  // POSIX reader, ERROR_PIPE_NOT_CONNECTED.
  result.reader_gone = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
                       error == ERROR_PIPE_NOT_CONNECTED;
  return result;
}

// One write of at most 1 GiB, the most one WriteFile call is asked to take.
IoResult WriteToHandle(HANDLE handle, const char* data, size_t size) {
  DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD written = 0;
  BOOL wrote;
  {
    CriticalErrorBoxesSuppressed suppressed;
    wrote = ::WriteFile(handle, data, wanted, &written, nullptr);
  }
  if (!wrote) return LastErrorResult();
  IoResult result;
  result.bytes = written;
  return result;
}

class WindowsInputFile final : public InputFile {
 public:
  explicit WindowsInputFile(HANDLE handle) : handle_(handle) {}

  IoResult Read(char* buffer, size_t size) override {
    DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    BOOL read;
    {
      CriticalErrorBoxesSuppressed suppressed;
      read = ::ReadFile(handle_.get(), buffer, wanted, &got, nullptr);
    }
    if (!read) return LastErrorResult();
    IoResult result;
    result.bytes = got;
    return size_bound_.Count(result);
  }

 private:
  ScopedHandle handle_;
  ListSizeBound size_bound_;
};

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(HANDLE handle, bool is_disk_file, bool owns_handle)
      : handle_(owns_handle ? handle : INVALID_HANDLE_VALUE),
        borrowed_(owns_handle ? nullptr : handle),
        is_disk_file_(is_disk_file) {}

  IoResult Write(const char* data, size_t size) override {
    return WriteToHandle(Handle(), data, size);
  }

  IoResult Close() override {
    IoResult result;
    if (is_disk_file_) {
      CriticalErrorBoxesSuppressed suppressed;
      if (!::SetEndOfFile(Handle())) result = LastErrorResult();
    }
    if (!handle_.Close() && result.ok) result = LastErrorResult();
    borrowed_ = nullptr;
    return result;
  }

  // Only a console has a console mode; a file or a pipe does not.
  bool IsTerminal() const override {
    DWORD mode;
    return ::GetConsoleMode(Handle(), &mode) != FALSE;
  }
  bool IsStandardErrorsTerminal() const override {
    return IsTerminal() && StandardErrorIsTerminal();
  }

 private:
  HANDLE Handle() const { return borrowed_ != nullptr ? borrowed_ : handle_.get(); }

  ScopedHandle handle_;
  HANDLE borrowed_;
  bool is_disk_file_;
};

// A new file written beside the one it replaces: see CreateReplacementFile.
class WindowsReplacementFile final : public OutputFile {
 public:
  WindowsReplacementFile(HANDLE handle, std::wstring temporary_path, std::wstring target_path,
                         bool former_exists)
      : handle_(handle),
        temporary_path_(std::move(temporary_path)),
        target_path_(std::move(target_path)),
        former_exists_(former_exists) {
    RemoveOnConsoleEvent(temporary_path_);
  }
  ~WindowsReplacementFile() override {
    if (handle_.IsValid()) {
      handle_.Close();
      RemoveTemporaryFile();
    }
  }

  IoResult Write(const char* data, size_t size) override {
    const IoResult result = WriteToHandle(handle_.get(), data, size);
    // A write that takes nothing will not take the rest either.
    if (!result.ok || (result.bytes == 0 && size > 0)) write_failed_ = true;
    return result;
  }

  IoResult Close() override {
    IoResult result;
    if (write_failed_) {
      result.ok = false;
      result.reason = "not every byte could be written";
    } else if (former_exists_) {
      result = CopyInPlace();
    }
    if (!handle_.Close() && result.ok) result = LastErrorResult();
    if (result.ok && !former_exists_) {
      BOOL moved;
      {
        CriticalErrorBoxesSuppressed suppressed;
        moved = ::MoveFileExW(temporary_path_.c_str(), target_path_.c_str(),
                              MOVEFILE_REPLACE_EXISTING);
      }
      if (moved) {
        KeepOnConsoleEvent();
        return result;
      }
      result = IoResult::PlacingFailed("giving it its name failed: " +
                                       WindowsError(::GetLastError()));
    }
    RemoveTemporaryFile();
    return result;
  }

 private:
  // Overwrites the former file with every byte of the temporary one, so that
  // the file keeps all that is not its bytes: attributes, ACLs, other names,
  // and the file a link leads to. It is opened with no sharing, so that no
  // other run writes it, nor even opens it, until the copy is done.
  IoResult CopyInPlace() {
    const HANDLE raw_target = OpenFileHandle(target_path_, GENERIC_WRITE, /*sharing=*/0,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (raw_target == INVALID_HANDLE_VALUE) return InPlaceFailed(::GetLastError(), "it is as it was");
    ScopedHandle target(raw_target);
    const InPlaceCopy copy = CopyIntoFile(handle_.get(), target.get());
    if (!copy.ok) return InPlaceFailed(copy.error, copy.state);
    if (!target.Close()) return InPlaceFailed(::GetLastError(), "its end could not be set");
    return IoResult();
  }

  // The reason of a failed call, and what became of the file.
  static IoResult InPlaceFailed(DWORD error, const std::string& state) {
    return IoResult::PlacingFailed("writing it in place failed: " + WindowsError(error) + "; " +
                                   state);
  }

  void RemoveTemporaryFile() {
    CriticalErrorBoxesSuppressed suppressed;
    ::DeleteFileW(temporary_path_.c_str());
    KeepOnConsoleEvent();
  }

  ScopedHandle handle_;
  std::wstring temporary_path_;
  std::wstring target_path_;
  bool former_exists_;
  bool write_failed_ = false;
};

// The folder part of `path`, with its separator: "C:\\lists\\" of
// "C:\\lists\\a.txt", "D:" of "D:a.txt", empty for a bare name.
std::wstring FolderOf(const std::wstring& path) {
  const size_t end = path.find_last_of(L"\\/:");
  return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// Opens `path` only to ask about it: no access to its bytes, so the open
// succeeds even while another program holds the file with share mode 0.
// Folders open too (FILE_FLAG_BACKUP_SEMANTICS).
HANDLE OpenToExamine(const std::wstring& path) {
  return OpenFileHandle(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
}

// Whether `path` names an existing disk file (not a device, pipe or folder).
bool IsExistingDiskFile(const std::wstring& path, bool* exists) {
  ScopedHandle handle(OpenToExamine(path));
  *exists = handle.IsValid();
  if (!handle.IsValid()) return false;
  CriticalErrorBoxesSuppressed suppressed;
  BY_HANDLE_FILE_INFORMATION information;
  return ::GetFileType(handle.get()) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandle(handle.get(), &information) &&
         !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileIdentity> IdentifyHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  {
    CriticalErrorBoxesSuppressed suppressed;
    if (::GetFileType(handle) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(handle, &information)) {
      return std::nullopt;
    }
  }
  FileIdentity identity;
  identity.volume = information.dwVolumeSerialNumber;
  identity.file = (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  return identity;
}

}  // namespace

std::unique_ptr<InputFile> OpenInputFile(const std::string& path, std::string* reason,
                                         ReadSharing sharing) {
  const HANDLE handle =
      OpenFileHandle(WideFromAnsi(path), GENERIC_READ,
                     sharing == ReadSharing::kReaders ? FILE_SHARE_READ : 0, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = WindowsError(::GetLastError());
    return nullptr;
  }
  return std::make_unique<WindowsInputFile>(handle);
}

std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                             std::string* reason) {
  // The whole path is passed on: cutting it short could empty a file other
  // than the one the user chose.
  const HANDLE raw_handle = OpenFileHandle(WideFromAnsi(path), GENERIC_WRITE, /*sharing=*/0,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (raw_handle == INVALID_HANDLE_VALUE) {
    *reason = WindowsError(::GetLastError());
    return nullptr;
  }
  ScopedHandle handle(raw_handle);
  DWORD file_type;
  {
    CriticalErrorBoxesSuppressed suppressed;
    file_type = ::GetFileType(handle.get());
  }
  bool is_disk_file = file_type == FILE_TYPE_DISK;
  if (is_disk_file) {
    CriticalErrorBoxesSuppressed suppressed;
    if (::SetFilePointer(handle.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !::SetEndOfFile(handle.get())) {
      *reason = WindowsError(::GetLastError());
      return nullptr;
    }
  }
  return std::make_unique<WindowsOutputFile>(handle.Release(), is_disk_file,
                                             /*owns_handle=*/true);
}

namespace {

class WindowsScratchFile final : public ScratchFile {
 public:
  explicit WindowsScratchFile(HANDLE handle) : handle_(handle) {}

  IoResult Write(const char* data, size_t size) override {
    IoResult result;
    while (result.bytes < size) {
      const IoResult written = WriteToHandle(handle_.get(), data + result.bytes, size - result.bytes);
      if (!written.ok) return written;
      if (written.bytes == 0) {
        IoResult failed;
        failed.ok = false;
        failed.reason = "the disk took no more bytes";
        return failed;
      }
      result.bytes += written.bytes;
    }
    return result;
  }
  IoResult Rewind() override {
    CriticalErrorBoxesSuppressed suppressed;
    if (::SetFilePointer(handle_.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
      return LastErrorResult();
    }
    return IoResult();
  }
  IoResult Read(char* buffer, size_t size) override {
    DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    CriticalErrorBoxesSuppressed suppressed;
    if (!::ReadFile(handle_.get(), buffer, wanted, &got, nullptr)) return LastErrorResult();
    IoResult result;
    result.bytes = got;
    return result;
  }

 private:
  ScopedHandle handle_;
};

}  // namespace

std::unique_ptr<ScratchFile> CreateScratchFile(std::string* reason) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  CriticalErrorBoxesSuppressed suppressed;
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"ost", 0, path) == 0) {
    *reason = "cannot make a temporary file: " + WindowsError(::GetLastError());
    return nullptr;
  }
  // Removed by the system when closed, however the process ends.
  const HANDLE handle = OpenFileHandle(path, GENERIC_READ | GENERIC_WRITE, /*sharing=*/0,
                                       CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = "cannot make a temporary file: " + WindowsError(::GetLastError());
    ::DeleteFileW(path);
    return nullptr;
  }
  return std::make_unique<WindowsScratchFile>(handle);
}

std::unique_ptr<OutputFile> StandardOutputFile() {
  HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return std::make_unique<WindowsOutputFile>(handle, /*is_disk_file=*/false,
                                             /*owns_handle=*/false);
}

std::unique_ptr<OutputFile> CreateReplacementFile(const std::string& path,
                                                  std::string* reason) {
  const std::wstring target = WideFromAnsi(path);
  bool exists = false;
  const bool is_disk_file = IsExistingDiskFile(target, &exists);
  if (exists && !is_disk_file) return CreateOutputFile(path, reason);
  // An existing file is refused where an open for writing would be
  // (read-only, held by another program), although a move could still
  // replace it. A name the system will not give a file (wildcards, a bad
  // folder) is refused now, by the system's own rules, before any name is
  // written.
  const HANDLE probe =
      exists ? OpenFileHandle(target, GENERIC_WRITE, /*sharing=*/0, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL)
             : OpenFileHandle(target, GENERIC_WRITE, /*sharing=*/0, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE);
  if (probe == INVALID_HANDLE_VALUE) {
    *reason = WindowsError(::GetLastError());
    return nullptr;
  }
  ScopedHandle(probe).Close();
  // A short name whatever the target's, so that a long name that the file
  // system takes still can be replaced.
  static unsigned files_made = 0;
  for (;;) {
    const std::wstring temporary = FolderOf(target) + L".ostrelle-" +
                                   std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(files_made++) + L".tmp";
    // Read back for the copy in place; deletable while open, so that a
    // console control event can remove it.
    const HANDLE handle = OpenFileHandle(temporary, GENERIC_READ | GENERIC_WRITE,
                                         FILE_SHARE_DELETE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      *reason = "cannot make a temporary file beside it: " + WindowsError(error);
      return nullptr;
    }
    return std::make_unique<WindowsReplacementFile>(handle, temporary, target, exists);
  }
}

void ReportBrokenPipesAsWriteFailures() {
  // Nothing to do: a write to a pipe whose reader has gone already fails
  // with ERROR_NO_DATA.
}

void EndAsWriterWithoutReader() {
  std::fflush(nullptr);
  WriteCoverageCounters();
  ::ExitProcess(kExitCodeOfSigpipe);
}

std::string PathInFolder(const std::string& folder, const std::string& file_name) {
  if (folder.empty()) return file_name;
  const char last = folder.back();
  // "D:" is the current folder of drive D, so nothing goes between.
  if (last == '\\' || last == '/' || last == ':') return folder + file_name;
  return folder + "\\" + file_name;
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  ScopedHandle handle(OpenToExamine(WideFromAnsi(path)));
  if (!handle.IsValid()) return std::nullopt;
  return IdentifyHandle(handle.get());
}

namespace {

std::optional<FileIdentity> IdentifyStandardHandle(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return std::nullopt;
  return IdentifyHandle(handle);
}

}  // namespace

std::optional<FileIdentity> IdentifyStandardOutput() {
  return IdentifyStandardHandle(STD_OUTPUT_HANDLE);
}

std::optional<FileIdentity> IdentifyStandardError() {
  return IdentifyStandardHandle(STD_ERROR_HANDLE);
}

bool ReadSystemRandomness(void* buffer, size_t size) {
  // RtlGenRandom (exported as SystemFunction036) is looked up when needed,
  // not imported: the shipped program must still load on Windows versions
  // older than XP, which lack it; there the caller falls back to the clock.
  using RtlGenRandomFunction = BOOLEAN(WINAPI*)(PVOID, ULONG);
  HMODULE advapi32 = ::LoadLibraryA("advapi32.dll");
  if (advapi32 == nullptr) return false;
  const auto generate = reinterpret_cast<RtlGenRandomFunction>(
      reinterpret_cast<void (*)()>(::GetProcAddress(advapi32, "SystemFunction036")));
  bool filled = generate != nullptr;
  char* bytes = static_cast<char*>(buffer);
  while (filled && size > 0) {
    const ULONG chunk = size > 0x10000 ? 0x10000 : static_cast<ULONG>(size);
    filled = generate(bytes, chunk) != FALSE;
    bytes += chunk;
    size -= chunk;
  }
  ::FreeLibrary(advapi32);
  return filled;
}

ZeroedMemory::ZeroedMemory(size_t bytes) {
  // Committed memory is zeroed and only takes physical pages when touched.
  // VirtualAlloc refuses a size of 0, and an empty block is still a block
  // (as the heap gives one elsewhere): it takes a page.
  mapping_ = ::VirtualAlloc(nullptr, bytes == 0 ? 1 : bytes, MEM_RESERVE | MEM_COMMIT,
                            PAGE_READWRITE);
  if (mapping_ == nullptr) throw std::bad_alloc();
  mapping_size_ = bytes;
  data_ = static_cast<char*>(mapping_);
  size_ = bytes;
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr) ::VirtualFree(mapping_, 0, MEM_RELEASE);
  mapping_ = nullptr;
  mapping_size_ = 0;
  data_ = nullptr;
  size_ = 0;
}

namespace {

class WindowsThread final : public Thread {
 public:
  explicit WindowsThread(HANDLE handle) : handle_(handle) {}
  void Join() override {
    ::WaitForSingleObject(handle_.get(), INFINITE);
    handle_.Close();
  }

 private:
  ScopedHandle handle_;
};

DWORD WINAPI RunThreadWork(LPVOID parameter) {
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
  (*work)();
  return 0;
}

// An auto-reset event: one wait lowers it, and a second Give while it is
// raised changes nothing.
class WindowsThreadSignal final : public ThreadSignal {
 public:
  explicit WindowsThreadSignal(HANDLE event) : event_(event) {}
  void Give() override { ::SetEvent(event_.get()); }
  void Wait() override { ::WaitForSingleObject(event_.get(), INFINITE); }

 private:
  ScopedHandle event_;
};

}  // namespace

std::unique_ptr<Thread> StartThread(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  const HANDLE handle = ::CreateThread(nullptr, 0, RunThreadWork, owned.get(), 0, nullptr);
  if (handle == nullptr) return nullptr;
  owned.release();  // the thread owns its work now
  return std::make_unique<WindowsThread>(handle);
}

std::unique_ptr<ThreadSignal> CreateThreadSignal(bool given) {
  const HANDLE event = ::CreateEventA(nullptr, /*bManualReset=*/FALSE, given ? TRUE : FALSE, nullptr);
  if (event == nullptr) return nullptr;
  return std::make_unique<WindowsThreadSignal>(event);
}

// The process heap is shared by every thread already.
void ShareOneHeapAmongThreads() {}

int ProcessorCount() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return info.dwNumberOfProcessors >= 1 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

// Sleep(0) rather than SwitchToThread, which Windows before XP documents
// no more: it gives the rest of the time slice to a thread of the same
// priority, as the team's are.
void YieldToReadyThreads() { ::Sleep(0); }

bool StandardErrorIsTerminal() {
  // Only a console has a console mode; a file or a pipe does not.
  DWORD mode;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

uint32_t MillisecondTicks() { return ::GetTickCount(); }

TimeOfDay LocalTimeOfDay() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  TimeOfDay time;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  time.millisecond = now.wMilliseconds;
  return time;
}

namespace {

// The folder of the file `module` was loaded from (null: the program's);
// nothing when the system cannot say, an empty text when its path names no
// folder.
std::optional<std::string> ModuleFolder(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // the path was cut short
  }
  const size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return std::string();
  std::wstring folder = path.substr(0, separator);
  if (folder.empty() || folder.back() == L':') folder += path[separator];  // a root keeps it
  return AnsiFromWide(folder);
}

}  // namespace

std::string ExecutableFolder() { return ModuleFolder(nullptr).value_or(std::string()); }

std::string LoadedFileFolder() {
  // The module whose memory holds this function: VirtualQuery tells it on
  // every Windows, where GetModuleHandleEx needs XP.
  MEMORY_BASIC_INFORMATION memory;
  if (::VirtualQuery(reinterpret_cast<const void*>(&LoadedFileFolder), &memory,
                     sizeof memory) == 0) {
    return ExecutableFolder();
  }
  const std::optional<std::string> folder =
      ModuleFolder(static_cast<HMODULE>(memory.AllocationBase));
  return folder ? *folder : ExecutableFolder();
}

FolderListing ListSubfolders(const std::string& folder) {
  FolderListing listing;
  const std::wstring pattern = WideFromAnsi(folder) + L"\\*";
  WIN32_FIND_DATAW found;
  HANDLE first;
  {
    CriticalErrorBoxesSuppressed suppressed;
    first = ::FindFirstFileW(pattern.c_str(), &found);
  }
  if (first == INVALID_HANDLE_VALUE) {
    listing.reason = WindowsError(::GetLastError());
    return listing;
  }
  const std::unique_ptr<void, decltype(&::FindClose)> search(first, ::FindClose);
  DWORD error = ERROR_SUCCESS;
  for (;;) {
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." &&
        name != L"..") {
      listing.subfolders.push_back(AnsiFromWide(name));
    }
    CriticalErrorBoxesSuppressed suppressed;
    if (!::FindNextFileW(search.get(), &found)) {
      error = ::GetLastError();
      break;
    }
  }
  if (error != ERROR_NO_MORE_FILES) {
    listing.reason = WindowsError(error);
    listing.subfolders.clear();
    return listing;
  }
  std::sort(listing.subfolders.begin(), listing.subfolders.end());
  listing.ok = true;
  return listing;
}

bool FileNamesMatch(const std::string& one, const std::string& other) {
  // Both in capitals by the system's own table, as the file system compares
  // names; CompareStringOrdinal would do it in one call, but NT 4.0 lacks it.
  const auto upper = [](const std::string& name) {
    std::wstring wide = WideFromAnsi(name);
    if (wide.empty()) return wide;
    std::wstring mapped(wide.size(), L'\0');
    const int length = ::LCMapStringW(LOCALE_SYSTEM_DEFAULT, LCMAP_UPPERCASE, wide.c_str(),
                                      static_cast<int>(wide.size()), &mapped[0],
                                      static_cast<int>(mapped.size()));
    return length == static_cast<int>(wide.size()) ? mapped : wide;
  };
  return upper(one) == upper(other);
}

}  // namespace ostrelle
