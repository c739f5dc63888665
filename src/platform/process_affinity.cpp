/*
 * Reads and sets the processors that the program's threads may run on, as 64-bit masks. The getter
 * builds one mask from the calling thread's affinity and the other from the kernel's online list,
 * with a processor count as fallback. The setter calls the getter first, because it cuts the
 * request down to the online processors, then applies the same set to each thread listed in
 * /proc/self/task.
 */
#include "platform/process_affinity.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::uint64_t MaskOfSet(const cpu_set_t& set) {
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i)
    if (CPU_ISSET(i, &set)) mask |= std::uint64_t{1} << i;
  return mask;
}

// "0-3,6,8-9" as in /sys/devices/system/cpu/online; 0 when unreadable.
std::uint64_t ReadOnlineMask() {
  FILE* file = std::fopen("/sys/devices/system/cpu/online", "r");
  if (!file) return 0;
  char text[512] = {};
  const bool read = std::fgets(text, sizeof text, file) != nullptr;
  std::fclose(file);
  if (!read) return 0;
  std::uint64_t mask = 0;
  const char* p = text;
  // "0-3,6" sets bits 0 to 3, then bit 6, giving 0x4F. A lone number is a range whose last equals
  // its first.
  while (*p >= '0' && *p <= '9') {
    char* end = nullptr;
    long first = std::strtol(p, &end, 10);
    long last = first;
    p = end;
    if (*p == '-') {
      last = std::strtol(p + 1, &end, 10);
      p = end;
    }
    for (long i = first; i <= last && i < 64; ++i) mask |= std::uint64_t{1} << i;
    if (*p != ',') break;
    ++p;
  }
  return mask;
}

}  // namespace

bool GetProcessAffinityMasks(std::uint64_t& processMask, std::uint64_t& systemMask) {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(static_cast<pid_t>(syscall(SYS_gettid)), sizeof set, &set) != 0) return false;
  processMask = MaskOfSet(set);
  systemMask = ReadOnlineMask();
  if (systemMask == 0) {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online <= 0) return false;
    // Shifting a 64-bit value by 64 is undefined, so that case gets all ones; 4 processors give
    // 15.
    systemMask = online >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << online) - 1;
  }
  // A processor the process may use is online by definition.
  systemMask |= processMask;
  return true;
}

bool SetProcessAffinityMask(std::uint64_t mask) {
  std::uint64_t current = 0, system = 0;
  if (!GetProcessAffinityMasks(current, system) || (mask & system) == 0) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int i = 0; i < 64; ++i)
    if (mask & system & (std::uint64_t{1} << i)) CPU_SET(i, &set);
  bool ok = true;
  bool any = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const long tid = std::strtol(entry.path().filename().string().c_str(), nullptr, 10);
    if (tid <= 0) continue;
    any = true;
    // ESRCH means the thread ended after it was listed, which is no failure. Another error makes
    // the result false, but the remaining threads are still tried.
    if (sched_setaffinity(static_cast<pid_t>(tid), sizeof set, &set) != 0 && errno != ESRCH) ok = false;
  }
  if (!any) ok = sched_setaffinity(static_cast<pid_t>(syscall(SYS_gettid)), sizeof set, &set) == 0;
  return ok;
}
