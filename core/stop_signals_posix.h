// What SIGINT, SIGTERM and SIGHUP do while a run writes its output, on
// POSIX. They end the process, as they would anyway, but first remove the
// named temporary file the names were going to, so that none is left
// behind; and while a file is written in place they wait: one that comes
// then is acted on once the file is whole, so that it is never left part
// old, part new. One handler serves both, since a signal has one.
//
// A signal the user ignored (nohup) or that another part of the process
// handles is left as it is.

#ifndef OSTRELLE_CORE_STOP_SIGNALS_POSIX_H_
#define OSTRELLE_CORE_STOP_SIGNALS_POSIX_H_

#include <string>

namespace ostrelle {

// Makes the signals remove `name` in the folder open as `folder_fd` (which
// must stay open meanwhile) before they end the process. One file at a
// time: a run writes one output. A name longer than 63 bytes is not
// removed; the temporary names are far shorter.
void RemoveOnStopSignal(int folder_fd, const std::string& name);

// Takes back RemoveOnStopSignal for that file, if it is the one armed.
void KeepOnStopSignal(int folder_fd, const std::string& name);

// While one is alive, the signals are held off: the first that comes is
// noted, and acted on when the hold ends, which then does not return.
// REQUIRES: one hold at a time.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_STOP_SIGNALS_POSIX_H_
