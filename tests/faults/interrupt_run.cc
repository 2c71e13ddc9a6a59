// interrupt_run FOLDER PROGRAM [ARGUMENT...]: a stand-in for a user who
// presses Ctrl+C in the middle of a run. Starts PROGRAM on a console of its
// own, waits until a temporary file (*.tmp) appears in FOLDER, sends Ctrl+C
// to the console, and waits for PROGRAM to end.
//
// Exit codes: 0 PROGRAM ended after the event; 2 bad arguments or no console
// to be had; 3 PROGRAM could not be started; 4 no temporary file appeared,
// or PROGRAM ended before one did; 5 PROGRAM was still running a minute
// after the event (it is then ended).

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string folder = argv[1];
  std::string command_line = QuotedArgument(argv[2]);
  for (int i = 3; i < argc; ++i) command_line += " " + QuotedArgument(argv[i]);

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
  while (!TemporaryFileIn(folder)) {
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
