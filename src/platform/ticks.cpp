/*
 * Reads the steady clock for tick counts and the thread's processor clock for CPU time, and
 * sleeps.
 */
#include "platform/ticks.h"

#include <time.h>

#include <chrono>
#include <thread>

std::uint64_t GetTickCount64() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint32_t GetTickCount() { return static_cast<std::uint32_t>(GetTickCount64()); }

void SleepMilliseconds(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint64_t ThreadCpuMicroseconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  // Whole microseconds, the rest cut off: 2 s and 3,500,999 ns give 2,003,500.
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
}
