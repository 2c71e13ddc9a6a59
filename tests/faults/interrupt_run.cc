// interrupt_run FOLDER PROGRAM [ARGUMENT...]: a stand-in for a user who
// presses Ctrl+C in the middle of a run. Starts PROGRAM on a console of its
// own, waits until a temporary file (*.tmp) appears in FOLDER, sends Ctrl+C
// to the console, and waits for PROGRAM to end.
// interrupt_run --when-changed FILE PROGRAM [ARGUMENT...] waits instead
// until FILE is written: a file written in place, when its copy has begun.
//
// Exit codes: 0 PROGRAM ended after the event; 2 bad arguments or no console
// to be had; 3 PROGRAM could not be started; 4 no temporary file appeared
// (or FILE did not change), or PROGRAM ended before; 5 PROGRAM was still
// running a minute after the event (it is then ended).

#include <windows.h>

#include <string>

namespace {

constexpr DWORD kWaitMilliseconds = 60000;
constexpr DWORD kPollMilliseconds = 10;

// This process shares the console with PROGRAM, so it must outlive the event.
BOOL WINAPI KeepRunning(DWORD /*event*/) { return TRUE; }

std::string QuotedArgument(const std::string& argument) { return "\"" + argument + "\""; }

bool TemporaryFileIn(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA((folder + "\\*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  return true;
}

// When `path` was last written, and its size, as its folder tells them: the
// file itself is not opened, since a copy in place opens it with no sharing
// and would fail while anyone else has it open.
std::string LastWriteOf(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  ::FindClose(search);
  return std::to_string(found.ftLastWriteTime.dwHighDateTime) + ":" +
         std::to_string(found.ftLastWriteTime.dwLowDateTime) + ":" +
         std::to_string(found.nFileSizeLow);
}

}  // namespace

int main(int argc, char** argv) {
  const bool when_changed = argc > 1 && std::string(argv[1]) == "--when-changed";
  const int first = when_changed ? 2 : 1;
  if (argc < first + 2) return 2;
  const std::string watched = argv[first];
  const std::string written_before = when_changed ? LastWriteOf(watched) : std::string();
  std::string command_line = QuotedArgument(argv[first + 1]);
  for (int i = first + 2; i < argc; ++i) command_line += " " + QuotedArgument(argv[i]);

  // A console of our own, which PROGRAM inherits: the event goes to every
  // process on it, and only here is it ignored.
  if (!::SetConsoleCtrlHandler(KeepRunning, TRUE)) return 2;
  ::FreeConsole();
  if (!::AllocConsole()) return 2;

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!::CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return 3;
  }
  ::CloseHandle(process.hThread);
  DWORD waited = 0;
  while (when_changed ? LastWriteOf(watched) == written_before : !TemporaryFileIn(watched)) {
    if (waited >= kWaitMilliseconds ||
        ::WaitForSingleObject(process.hProcess, kPollMilliseconds) == WAIT_OBJECT_0) {
      ::TerminateProcess(process.hProcess, 1);
      return 4;
    }
    waited += kPollMilliseconds;
  }
  if (!::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return 2;
  if (::WaitForSingleObject(process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 1);
    return 5;
  }
  return 0;
}
