/*
 * Adds up running time in stretches: Hold, Release and Stop bank the stretch that ends, and
 * ElapsedMs adds the open one without storing it.
 */
#include "session/solve_stopwatch.h"

// The caller holds m_Mutex. The mark moves even during a hold, which keeps held time out: running
// from 100, Hold at 400 banks 300, and Release at 900 banks nothing and counts on from 900.
void TSolveStopwatch::Bank(std::uint64_t now) {
  if (m_uiHolds == 0 && !m_bStopped && now > m_ullRunningSince) m_ullBankedMs += now - m_ullRunningSince;
  m_ullRunningSince = now;
}

void TSolveStopwatch::Restart(std::uint64_t now) {
  std::lock_guard lock(m_Mutex);
  if (m_bStopped) return;
  m_ullBankedMs = 0;
  m_ullRunningSince = now;
}

void TSolveStopwatch::Hold(std::uint64_t now) {
  std::lock_guard lock(m_Mutex);
  if (m_bStopped) return;
  Bank(now);
  ++m_uiHolds;
}

void TSolveStopwatch::Release(std::uint64_t now) {
  std::lock_guard lock(m_Mutex);
  if (m_bStopped || m_uiHolds == 0) return;
  Bank(now);
  --m_uiHolds;
}

std::uint64_t TSolveStopwatch::Stop(std::uint64_t now) {
  std::lock_guard lock(m_Mutex);
  Bank(now);
  m_bStopped = true;
  return m_ullBankedMs;
}

std::uint64_t TSolveStopwatch::ElapsedMs(std::uint64_t now) const {
  std::lock_guard lock(m_Mutex);
  if (m_uiHolds != 0 || m_bStopped || now <= m_ullRunningSince) return m_ullBankedMs;
  return m_ullBankedMs + (now - m_ullRunningSince);
}

bool TSolveStopwatch::IsRunning() const {
  std::lock_guard lock(m_Mutex);
  return m_uiHolds == 0 && !m_bStopped;
}
