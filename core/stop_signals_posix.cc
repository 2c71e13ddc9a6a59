#include "core/stop_signals_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace ostrelle {
namespace {

// Only what a signal handler may touch: lock-free atomics, a descriptor and
// a fixed buffer. The handler runs on whichever thread the signal finds.
std::atomic<bool> g_removal_armed{false};
int g_removal_folder_fd = -1;
char g_removal_name[64];
std::atomic<bool> g_held{false};
std::atomic<int> g_held_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may use only lock-free atomics");

// Removes the armed file, then lets the signal end the process as it would
// have: the disposition goes back to the default and the signal is raised
// again, delivered once the handler returns (or at once, outside one).
// Only async-signal-safe calls.
void StopNow(int signal_number) {
  if (g_removal_armed.load()) ::unlinkat(g_removal_folder_fd, g_removal_name, 0);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

extern "C" void OnStopSignal(int signal_number) {
  if (g_held.load()) {
    int none = 0;
    g_held_signal.compare_exchange_strong(none, signal_number);
    return;
  }
  StopNow(signal_number);
}

void InstallHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction former;
    if (::sigaction(signal_number, nullptr, &former) != 0 || former.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A held signal must not fail the calls of the copy it waits for.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void RemoveOnStopSignal(int folder_fd, const std::string& name) {
  InstallHandlersOnce();
  g_removal_armed.store(false);
  if (name.size() >= sizeof g_removal_name) return;
  g_removal_folder_fd = folder_fd;
  std::memcpy(g_removal_name, name.c_str(), name.size() + 1);
  g_removal_armed.store(true);
}

void KeepOnStopSignal(int folder_fd, const std::string& name) {
  if (g_removal_armed.load() && g_removal_folder_fd == folder_fd && name == g_removal_name) {
    g_removal_armed.store(false);
  }
}

StopSignalsHeld::StopSignalsHeld() {
  InstallHandlersOnce();
  g_held_signal.store(0);
  g_held.store(true);
}

StopSignalsHeld::~StopSignalsHeld() {
  g_held.store(false);
  // A signal that comes after this is the handler's to act on.
  const int held = g_held_signal.exchange(0);
  if (held != 0) StopNow(held);
}

}  // namespace ostrelle
