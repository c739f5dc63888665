#pragma once
// TSolveStopwatch: the time a solve spends solving, the one source of the
// time the window's clock shows, the result reports and the log writes. It
// is held while the solve waits on the user (a pause, a question); holds
// nest, so that a question asked during a pause keeps it held until both
// are over. Any thread may use it.

#include <cstdint>
#include <mutex>

#include "platform/ticks.h"

class TSolveStopwatch {
 public:
  // A new stopwatch reads 0 and is held once: the first Release starts it.
  TSolveStopwatch() = default;
  TSolveStopwatch(const TSolveStopwatch&) = delete;
  TSolveStopwatch& operator=(const TSolveStopwatch&) = delete;

  // Reads 0 again; it keeps running or stays held as it was.
  void Restart(std::uint64_t now = GetTickCount64());
  void Hold(std::uint64_t now = GetTickCount64());
  // Undoes one Hold; it runs again once no hold is left. A Release without
  // a hold changes nothing.
  void Release(std::uint64_t now = GetTickCount64());
  // Ends the timing for good: later calls change nothing. Returns the
  // final reading.
  std::uint64_t Stop(std::uint64_t now = GetTickCount64());
  // Milliseconds spent running.
  std::uint64_t ElapsedMs(std::uint64_t now = GetTickCount64()) const;
  bool IsRunning() const;

 private:
  // The running stretch since m_ullRunningSince is added on each change.
  void Bank(std::uint64_t now);

  mutable std::mutex m_Mutex;
  std::uint64_t m_ullBankedMs = 0;
  std::uint64_t m_ullRunningSince = 0;
  std::uint32_t m_uiHolds = 1;
  bool m_bStopped = false;
};
