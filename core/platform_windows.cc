// Windows side of the platform seam. Every file-system call runs with the
// system's critical-error boxes suppressed, so that a drive that is not ready
// fails quietly like any other error instead of stopping the user with a box.

#include <windows.h>

#include <new>
#include <string>

#include "core/ansi_text_windows.h"
#include "core/platform.h"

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

// Holds SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX for one call and
// restores the former mode afterwards.
class CriticalErrorBoxesSuppressed {
 public:
  CriticalErrorBoxesSuppressed()
      : former_mode_(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~CriticalErrorBoxesSuppressed() { ::SetErrorMode(former_mode_); }
  CriticalErrorBoxesSuppressed(const CriticalErrorBoxesSuppressed&) = delete;
  CriticalErrorBoxesSuppressed& operator=(const CriticalErrorBoxesSuppressed&) = delete;

 private:
  UINT former_mode_;
};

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

IoResult LastErrorResult() {
  IoResult result;
  result.ok = false;
  result.reason = WindowsError(::GetLastError());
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
    return result;
  }

 private:
  ScopedHandle handle_;
};

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(HANDLE handle, bool is_disk_file, bool owns_handle)
      : handle_(owns_handle ? handle : INVALID_HANDLE_VALUE),
        borrowed_(owns_handle ? nullptr : handle),
        is_disk_file_(is_disk_file) {}

  IoResult Write(const char* data, size_t size) override {
    DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    BOOL wrote;
    {
      CriticalErrorBoxesSuppressed suppressed;
      wrote = ::WriteFile(Handle(), data, wanted, &written, nullptr);
    }
    if (!wrote) return LastErrorResult();
    IoResult result;
    result.bytes = written;
    return result;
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

 private:
  HANDLE Handle() const { return borrowed_ != nullptr ? borrowed_ : handle_.get(); }

  ScopedHandle handle_;
  HANDLE borrowed_;
  bool is_disk_file_;
};

}  // namespace

std::unique_ptr<InputFile> OpenInputFile(const std::string& path,
                                         std::string* reason) {
  std::wstring wide_path = WideFromAnsi(path);
  HANDLE handle;
  {
    CriticalErrorBoxesSuppressed suppressed;
    handle = ::CreateFileW(wide_path.c_str(), GENERIC_READ, /*dwShareMode=*/0,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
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
  std::wstring wide_path = WideFromAnsi(path);
  HANDLE raw_handle;
  {
    CriticalErrorBoxesSuppressed suppressed;
    raw_handle = ::CreateFileW(wide_path.c_str(), GENERIC_WRITE, /*dwShareMode=*/0,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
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

std::unique_ptr<OutputFile> StandardOutputFile() {
  HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return std::make_unique<WindowsOutputFile>(handle, /*is_disk_file=*/false,
                                             /*owns_handle=*/false);
}

ZeroedMemory::ZeroedMemory(size_t bytes) {
  // Committed memory is zeroed and only takes physical pages when touched.
  mapping_ = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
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

}  // namespace ostrelle
