/*
 * Translates priority classes to nice values and back, and applies them to running threads.
 * Setting a class walks /proc/self/task and changes each listed thread, or just the calling one
 * when the walk finds none. Reading asks for the calling thread's nice value alone.
 */
#include "platform/process_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

int NiceOfPriorityClass(std::uint32_t priorityClass) {
  switch (priorityClass) {
    case IDLE_PRIORITY_CLASS:
      return 19;
    case BELOW_NORMAL_PRIORITY_CLASS:
      return 10;
    case ABOVE_NORMAL_PRIORITY_CLASS:
      return -5;
    case HIGH_PRIORITY_CLASS:
      return -10;
    case REALTIME_PRIORITY_CLASS:
      return -15;
    default:
      return 0;
  }
}

// Each class's own nice value maps back to that class, but values in between do not survive a
// round trip: nice 5 reads as below normal, which is set as 10.
std::uint32_t PriorityClassOfNice(int nice) {
  if (nice >= 19) return IDLE_PRIORITY_CLASS;
  if (nice >= 1) return BELOW_NORMAL_PRIORITY_CLASS;
  if (nice == 0) return NORMAL_PRIORITY_CLASS;
  if (nice >= -5) return ABOVE_NORMAL_PRIORITY_CLASS;
  if (nice >= -14) return HIGH_PRIORITY_CLASS;
  return REALTIME_PRIORITY_CLASS;
}

bool SetProcessPriorityClass(std::uint32_t priorityClass) {
  const int nice = NiceOfPriorityClass(priorityClass);
  bool ok = true;
  bool any = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const std::string name = entry.path().filename().string();
    const long tid = std::strtol(name.c_str(), nullptr, 10);
    if (tid <= 0) continue;
    any = true;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) != 0 && errno != ESRCH) ok = false;
  }
  if (!any) ok = setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice) == 0;
  return ok;
}

std::uint32_t GetProcessPriorityClass() {
  // A nice value of -1 is also a valid answer, so only errno, cleared beforehand, tells it from a
  // failure.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
  if (nice == -1 && errno != 0) return NORMAL_PRIORITY_CLASS;
  return PriorityClassOfNice(nice);
}
