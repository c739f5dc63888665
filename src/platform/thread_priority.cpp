#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

bool SetCurrentThreadPriority(std::int32_t priority) {
  if (priority == 0) return true;
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, thread);
  if (current == -1 && errno != 0) return false;
  const int nice = std::clamp(current - 2 * priority, -20, 19);
  return setpriority(PRIO_PROCESS, thread, nice) == 0;
}
