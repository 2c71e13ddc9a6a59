#include "core/console_events_windows.h"

namespace ostrelle {
namespace {

// What the handler may touch at any moment from its own thread: a fixed
// buffer, flags and an event made once.
wchar_t g_removal_path[32768];
volatile LONG g_removal_armed = 0;
volatile LONG g_held = 0;
HANDLE volatile g_hold_ended = nullptr;  // manual-reset: raised when the hold ends

void InstallHandlerOnce() {
  static bool installed = false;
  if (!installed) installed = ::SetConsoleCtrlHandler(OnConsoleControlEvent, TRUE) != FALSE;
}

}  // namespace

BOOL WINAPI OnConsoleControlEvent(DWORD /*event*/) {
  if (g_held != 0 && g_hold_ended != nullptr) ::WaitForSingleObject(g_hold_ended, INFINITE);
  if (g_removal_armed != 0) {
    ::DeleteFileW(g_removal_path);  // the file is open with FILE_SHARE_DELETE
  }
  return FALSE;  // the next handler, the system's, ends the process
}

void RemoveOnConsoleEvent(const std::wstring& path) {
  InstallHandlerOnce();
  if (path.size() >= sizeof g_removal_path / sizeof g_removal_path[0]) return;
  ::InterlockedExchange(&g_removal_armed, 0);
  path.copy(g_removal_path, path.size());
  g_removal_path[path.size()] = L'\0';
  ::InterlockedExchange(&g_removal_armed, 1);
}

void KeepOnConsoleEvent() { ::InterlockedExchange(&g_removal_armed, 0); }

ConsoleEventsHeld::ConsoleEventsHeld() {
  InstallHandlerOnce();
  // A new event for each hold, never closed: a handler of an earlier hold
  // may still be about to wait on its own. A run holds once.
  g_hold_ended = ::CreateEventA(nullptr, /*bManualReset=*/TRUE, /*bInitialState=*/FALSE, nullptr);
  // Without the event there is nothing to wait on: events then end the
  // process at once, as they would without a hold.
  if (g_hold_ended != nullptr) ::InterlockedExchange(&g_held, 1);
}

ConsoleEventsHeld::~ConsoleEventsHeld() {
  ::InterlockedExchange(&g_held, 0);
  if (g_hold_ended != nullptr) ::SetEvent(g_hold_ended);
}

}  // namespace ostrelle
