#pragma once
// TChessProblem: one problem of a collection and the control block through
// which the interface and the search threads agree on running, pausing and
// stopping.
//
// TODO(problem model): only the fields the board kernel reads are here; the
// full record with its collections, texts and registers comes with the
// problem model.

#include <atomic>
#include <cstdint>

// The scheduler level of a solve; the kernel reads only its thread count.
// TODO(root solve driver): the scheduler itself.
struct TSchedulerLevel {
  std::uint32_t m_uiThreadCount = 0;
};

struct TChessProblem {
  std::uint8_t m_nType = 1;
  std::int32_t m_nId = 0;
  std::uint16_t m_nPlies = 3;  // 2n-1 for #n; 255 without stipulation
  std::uint8_t m_nMultithreadingLevels = 0;
  std::uint8_t m_nSchedulerLevels = 1;
  TSchedulerLevel* m_pScheduler = nullptr;
  std::uint8_t m_bSecondPass = 0;  // two threads per level
  std::uint8_t m_bPositionAnalysis = 0;
  std::uint8_t m_bSafeMode = 0;
  std::uint8_t m_nKeyLine = 255;
  std::uint16_t m_shKeyDiagonal = 65535;
  std::int16_t m_shQuickerMateDepth = -1;

  // Control block.
  std::atomic<std::uint8_t> m_bSpinLock{0};
  std::atomic<std::uint8_t> m_nSearchStatus{0};  // 0 run, 1 pause, 2 manual request, 3 stop
  std::atomic<std::int16_t> m_shStatusTarget{-1};
  std::uint16_t m_shRequestPlies = 0;
};
