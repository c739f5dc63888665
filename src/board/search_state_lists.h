#pragma once
// The growable part of a thread's search state: bookkeeping lists of other
// subsystems, the registry of multithreading levels opened by the thread,
// its lock, and the optional arrays owned by the context (a clone gets its
// own copies).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "board/search_context.h"

struct TSearchStateLists {
  std::vector<std::uint32_t> m_Values;
  std::uint8_t m_ucValuesFlag = 0;
  std::map<std::uint16_t, TMultithreadingLevel*> m_MultithreadingLevels;
  std::recursive_mutex m_csSearchState;
  std::vector<TSearchStateRecord> m_Records;
  std::vector<TKingPlanStep> m_SeaSnakeKingPlan;  // the sea-snake king plan
  std::unique_ptr<std::vector<std::uint32_t>> m_pOptionalVectorA, m_pOptionalVectorB, m_pOptionalVectorC;
};
