#pragma once
// A developer trace of the threaded root: when each analysis of a root move
// ran, on which worker, and how long the workers of each run lived, so that
// the workers' busy and idle shares can be read per root move. Off unless
// switched on; then the root records a span per analysis (a few hundred per
// solve, never below the root).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "board/move.h"

struct TRootAnalysisSpan {
  TMove m_Move;
  std::uint8_t m_ucWorker = 0;
  bool m_bHelper = false;   // the worker helped on a move another worker holds
  bool m_bDecided = false;  // its answer went into the table
  std::uint64_t m_ullStartUs = 0;
  std::uint64_t m_ullEndUs = 0;
  // Processor time the analysis used, on the worker's thread and on the
  // level workers that searched for it: beside the wall span it tells
  // waiting for a processor from searching.
  std::uint64_t m_ullCpuUs = 0;
  // Positions the analysis visited, on those threads too, and whether it
  // searched without heuristics.
  std::uint64_t m_ullPositions = 0;
  bool m_bExact = false;
};

struct TRootRunSpan {
  std::uint16_t m_usThreads = 0;
  // The root's preparation before the workers start, its evaluation of the
  // root moves among it.
  std::uint64_t m_ullPreparationUs = 0;
  std::uint64_t m_ullStartUs = 0;
  std::uint64_t m_ullEndUs = 0;
};

struct TRootTrace {
  std::mutex m_Mutex;  // guards the two lists
  std::atomic<bool> m_bOn{false};
  std::vector<TRootAnalysisSpan> m_vAnalyses;
  std::vector<TRootRunSpan> m_vRuns;
};

inline std::uint64_t RootTraceNowUs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}
