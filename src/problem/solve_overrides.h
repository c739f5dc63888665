#pragma once
// TSolveOverrides: settings a run replaces for the length of one solve
// session (the brute-force runs hang one on the problem). A field at its
// "none" value leaves the setting as it is.

#include <cstdint>
#include <limits>

// The thread count that stands for every logical processor of the machine.
inline constexpr std::int64_t OVERRIDE_ALL_PROCESSORS = std::numeric_limits<std::int64_t>::max();

struct TSolveOverrides {
  // When the ClearRegisterOnStartSolving setting is on, the root empties the
  // temporary register unless this is 0.
  std::int8_t m_cClearRegister = -1;
  // Above 0: safe mode on.
  std::int8_t m_cSafeMode = -1;
  // 0 or more: the multithreading levels of the run.
  std::int8_t m_cMultithreadingLevels = -1;
  // 0 or more: the scheduler levels; the custom scheduler is on exactly when
  // they are above 0.
  std::int8_t m_cSchedulerLevels = -1;
  // Above 0: the thread count of the run (OVERRIDE_ALL_PROCESSORS: the
  // logical processors), of which half, at most 255, run per level.
  std::int64_t m_llThreads = -1;
  // Above 0: no special heuristic (SH_ word 0, search mode 2).
  std::int8_t m_cNoHeuristics = -1;
  // Above 0: n makes the quicker-mate depth 2n - 1; below 0: -1; 0 leaves it.
  std::int16_t m_shShortMateDepth = 0;
};
