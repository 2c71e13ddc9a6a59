#include "core/in_place_copy_windows.h"

#include "core/console_events_windows.h"
#include "core/critical_error_boxes_windows.h"

namespace ostrelle {
namespace {

constexpr char kAsItWas[] = "it is as it was";
constexpr char kPartOverwritten[] = "part of it was overwritten";

InPlaceCopy Failed(const char* state) {
  InPlaceCopy copy;
  copy.ok = false;
  copy.error = ::GetLastError();
  copy.state = state;
  return copy;
}

const char* StateAfter(uint64_t bytes_written) {
  return bytes_written == 0 ? kAsItWas : kPartOverwritten;
}

}  // namespace

bool SizeOfFile(HANDLE file, uint64_t* size) {
  CriticalErrorBoxesSuppressed suppressed;
  DWORD high = 0;
  ::SetLastError(NO_ERROR);
  const DWORD low = ::GetFileSize(file, &high);
  // A size whose low word looks like the failure value is a size when the
  // system says no error.
  if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) return false;
  *size = (uint64_t{high} << 32) | low;
  return true;
}

bool MoveToByte(HANDLE file, uint64_t position) {
  CriticalErrorBoxesSuppressed suppressed;
  LONG high = static_cast<LONG>(position >> 32);
  ::SetLastError(NO_ERROR);
  const DWORD low = ::SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFFu), &high,
                                     FILE_BEGIN);
  // As with the size, the failure value is a position when there is no error.
  return !(low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR);
}

InPlaceCopy CopyIntoFile(HANDLE from, HANDLE to, uint64_t first_byte,
                         const std::function<void(uint64_t)>& after_each_step) {
  const ConsoleEventsHeld held;
  uint64_t size = 0;
  uint64_t former_size = 0;
  if (!SizeOfFile(from, &size) || !SizeOfFile(to, &former_size)) return Failed(kAsItWas);
  // A failure before the first byte puts back the end the room was taken
  // past, so that the file is as it was, size and all.
  const auto failed_at = [&](uint64_t written) {
    const InPlaceCopy failure = Failed(StateAfter(written));
    if (written == 0 && size > former_size && MoveToByte(to, former_size)) {
      CriticalErrorBoxesSuppressed suppressed;
      ::SetEndOfFile(to);
    }
    return failure;
  };
  if (size > former_size) {
    if (!MoveToByte(to, size)) return Failed(kAsItWas);
    CriticalErrorBoxesSuppressed suppressed;
    if (!::SetEndOfFile(to)) return failed_at(0);
  }
  if (!MoveToByte(from, first_byte) || !MoveToByte(to, first_byte)) return failed_at(0);
  char buffer[64 * 1024];
  for (uint64_t done = first_byte; done < size;) {
    DWORD got = 0;
    BOOL read;
    {
      CriticalErrorBoxesSuppressed suppressed;
      read = ::ReadFile(from, buffer, sizeof buffer, &got, nullptr);
    }
    if (!read || got == 0) return failed_at(done);
    for (DWORD put = 0; put < got;) {
      DWORD written = 0;
      BOOL wrote;
      {
        CriticalErrorBoxesSuppressed suppressed;
        wrote = ::WriteFile(to, buffer + put, got - put, &written, nullptr);
      }
      if (!wrote || written == 0) return failed_at(done + put);
      put += written;
    }
    done += got;
    if (after_each_step) after_each_step(done);
  }
  if (!MoveToByte(to, size)) return Failed("its end could not be set");
  CriticalErrorBoxesSuppressed suppressed;
  if (!::SetEndOfFile(to)) return Failed("its end could not be set");
  return InPlaceCopy();
}

}  // namespace ostrelle
