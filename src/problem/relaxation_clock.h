#pragma once
// TRelaxationClock: the moments the relaxation's time rule compares. The
// first thread of a solve to reach a pass index records the moment, so that
// every thread takes the same time decision for that pass. The clock is the
// program's tick count unless a test gives its own.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/ticks.h"

struct TRelaxationClock {
  // Pass indexes 1 to kPassIndexes have a tick; a relaxation that would go
  // beyond them ends with the exact pass.
  static constexpr int kPassIndexes = 64;

  std::uint64_t (*m_pfnNow)() = GetTickCount64;
  std::atomic<std::uint64_t> m_ullSolveStartTick{0};
  std::atomic<std::uint64_t> m_ullRootStartTick{0};
  std::array<std::atomic<std::uint64_t>, kPassIndexes + 1> m_aullPassTicks{};

  std::uint64_t Now() const { return m_pfnNow(); }
  // Solving starts: both start ticks are now.
  void MarkSolveStart() {
    const std::uint64_t now = Now();
    m_ullSolveStartTick.store(now, std::memory_order_relaxed);
    m_ullRootStartTick.store(now, std::memory_order_relaxed);
  }
  // The root's search begins, after its preparation.
  void MarkRootStart() { m_ullRootStartTick.store(Now(), std::memory_order_relaxed); }
  // The tick of the pass index (1 to kPassIndexes), recorded now when no
  // thread reached the index in this solve yet; two threads may both record,
  // the later one winning.
  std::uint64_t PassTick(int passIndex) {
    std::atomic<std::uint64_t>& entry = m_aullPassTicks[static_cast<std::size_t>(passIndex)];
    const std::uint64_t tick = entry.load(std::memory_order_relaxed);
    if (tick != 0 && tick >= m_ullSolveStartTick.load(std::memory_order_relaxed)) return tick;
    const std::uint64_t now = Now();
    entry.store(now, std::memory_order_relaxed);
    return now;
  }
  // Milliseconds from the root's start to the pass index's tick.
  std::uint64_t PassTime(int passIndex) {
    return PassTick(passIndex) - m_ullRootStartTick.load(std::memory_order_relaxed);
  }
};

// The clock's moments, put back as they were when the scope ends: a listing
// of the relaxation's steps outside the solve's passes may move them (the
// heuristics dialog lists its steps as if solving started now), and the
// solve's own passes must still measure from their own start.
class TKeptRelaxationClock {
 public:
  explicit TKeptRelaxationClock(TRelaxationClock* clock) : m_pClock(clock) {
    if (clock == nullptr) return;
    m_ullSolveStartTick = clock->m_ullSolveStartTick.load(std::memory_order_relaxed);
    m_ullRootStartTick = clock->m_ullRootStartTick.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < m_aullPassTicks.size(); ++i)
      m_aullPassTicks[i] = clock->m_aullPassTicks[i].load(std::memory_order_relaxed);
  }
  ~TKeptRelaxationClock() {
    if (m_pClock == nullptr) return;
    m_pClock->m_ullSolveStartTick.store(m_ullSolveStartTick, std::memory_order_relaxed);
    m_pClock->m_ullRootStartTick.store(m_ullRootStartTick, std::memory_order_relaxed);
    for (std::size_t i = 0; i < m_aullPassTicks.size(); ++i)
      m_pClock->m_aullPassTicks[i].store(m_aullPassTicks[i], std::memory_order_relaxed);
  }
  TKeptRelaxationClock(const TKeptRelaxationClock&) = delete;
  TKeptRelaxationClock& operator=(const TKeptRelaxationClock&) = delete;

 private:
  TRelaxationClock* m_pClock;
  std::uint64_t m_ullSolveStartTick = 0;
  std::uint64_t m_ullRootStartTick = 0;
  std::array<std::uint64_t, TRelaxationClock::kPassIndexes + 1> m_aullPassTicks{};
};
