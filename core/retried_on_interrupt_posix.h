// A system call made again for as long as a signal interrupts it, on POSIX:
// a signal that was handled is no failure of the call.

#ifndef OSTRELLE_CORE_RETRIED_ON_INTERRUPT_POSIX_H_
#define OSTRELLE_CORE_RETRIED_ON_INTERRUPT_POSIX_H_

#include <cerrno>

namespace ostrelle {

// Returns the last call's result, with errno set as that call left it.
template <typename SystemCall>
auto RetriedOnInterrupt(SystemCall call) -> decltype(call()) {
  for (;;) {
    const auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_RETRIED_ON_INTERRUPT_POSIX_H_
