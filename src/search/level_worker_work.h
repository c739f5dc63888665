#pragma once
// What a level worker's thread searched, handed to the context it searched
// for when the thread ends: its processor time and own positions, with
// those of the workers below it.

#include <cstdint>

#include "board/search_context.h"
#include "platform/ticks.h"

struct TLevelWorkerStart {
  std::uint64_t m_ullCpuUs;
  std::uint64_t m_ullPositions;  // a clone starts with its source's count
};

inline TLevelWorkerStart StartLevelWorkerWork(const TSearchContext* own) {
  return {ThreadCpuMicroseconds(), own->m_State->m_Counters.m_ullOwnPositionCount};
}

inline void HandLevelWorkerWorkOver(const TSearchContext* own, const TLevelWorkerStart& start) {
  const TSearchContext* parent = own->m_pParentContext;
  if (parent == nullptr) return;
  const std::uint64_t cpu = ThreadCpuMicroseconds() - start.m_ullCpuUs + own->m_ullLevelWorkerCpuUs.load();
  const std::uint64_t positions =
      own->m_State->m_Counters.m_ullOwnPositionCount - start.m_ullPositions + own->m_ullLevelWorkerPositions.load();
  parent->m_ullLevelWorkerCpuUs.fetch_add(cpu, std::memory_order_relaxed);
  parent->m_ullLevelWorkerPositions.fetch_add(positions, std::memory_order_relaxed);
}
