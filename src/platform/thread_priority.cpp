#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool SetCurrentThreadPriority(std::int32_t priority) {
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  // Counted from the process's main thread, so that a thread started by a
  // lowered thread is not lowered twice.
  errno = 0;
  const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  if (base == -1 && errno != 0) return false;
  const int nice = std::clamp(base - 2 * priority, -20, 19);
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, thread);
  if (current == nice && errno == 0) return true;
  return setpriority(PRIO_PROCESS, thread, nice) == 0;
}
