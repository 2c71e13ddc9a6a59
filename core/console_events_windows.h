// What console control events (Ctrl+C, Ctrl+Break, a console closing) do
// while a run writes its output, on Windows. They end the process, as they
// would anyway, but first remove the temporary file the names were going
// to, so that none is left behind; and while a file is written in place
// they wait: the process ends once the file is whole, so that it is never
// left part old, part new. The mirror of core/stop_signals_posix.h.

#ifndef OSTRELLE_CORE_CONSOLE_EVENTS_WINDOWS_H_
#define OSTRELLE_CORE_CONSOLE_EVENTS_WINDOWS_H_

#include <windows.h>

#include <string>

namespace ostrelle {

// Makes the events remove the file at `path` before they end the process.
// One file at a time: a run writes one output.
void RemoveOnConsoleEvent(const std::wstring& path);

// Takes back RemoveOnConsoleEvent.
void KeepOnConsoleEvent();

// While one is alive, an event waits on the thread the system runs its
// handler on, and goes on to end the process when the hold ends. For the
// closing of a console the system ends the process itself after a few
// seconds, hold or not. REQUIRES: one hold at a time.
class ConsoleEventsHeld {
 public:
  ConsoleEventsHeld();
  ~ConsoleEventsHeld();
  ConsoleEventsHeld(const ConsoleEventsHeld&) = delete;
  ConsoleEventsHeld& operator=(const ConsoleEventsHeld&) = delete;
};

// The handler the system calls on an event, on a thread of its own; for
// tests, which cannot send an event to a console they do not have. Returns
// FALSE, so that the system's own handler then ends the process.
BOOL WINAPI OnConsoleControlEvent(DWORD event);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_CONSOLE_EVENTS_WINDOWS_H_
