#pragma once
// The settings of the main window that a problem reads when it is built,
// with the defaults of options.ini. The options dialog may change them while
// a solve runs, so they are read as atomics.
//
// TODO(main window): LoadOptions fills these from options.ini and the options
// dialog writes them; until then they keep their defaults.

#include <atomic>
#include <cstdint>

struct TProblemSettings {
  // Search levels that fan out to worker threads.
  std::atomic<std::int32_t> m_nMultithreadingLevels{1};
  // Solve with quick mode (a problem's safe mode is its negation).
  std::atomic<std::int32_t> m_nQuickMode{1};
  // Scheduler levels; a problem uses this plus 1.
  std::atomic<std::int32_t> m_nSchedulerLevels{5};
  std::atomic<std::int32_t> m_nCustomScheduler{1};
  // 0, 1 or 2: which variants also give sort indications.
  std::atomic<std::int32_t> m_nUseMainVariantAsSortIndications{0};
  // 0 off, 1 on, 2 on and known problems marked.
  std::atomic<std::int32_t> m_nUsePredefinedIndications{0};
  // Collections live under their name with "x" appended, beside a copy
  // without variant comments.
  std::atomic<std::int32_t> m_nCommentCompatibilityMode{0};
};

extern TProblemSettings g_ProblemSettings;
