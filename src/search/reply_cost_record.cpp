/*
 * Measures one reply's search as the difference between two readings of the problem's cost counter
 * and of the tick count. The heap record carries the first readings to the finishing call, which
 * deletes it, so a record must be finished exactly once.
 */
#include "search/reply_cost_record.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "platform/ticks.h"

TReplyCostRecord* OpenReplyCostRecord(TMove reply, TChessProblem* problem, TReplyCostList* target) {
  auto* record = new TReplyCostRecord;
  record->m_uMove = reply.AsWord();
  record->m_pProblem = problem;
  record->m_pTarget = target;
  record->m_ullCostAtStart = problem->m_nCostCounter.load(std::memory_order_relaxed);
  record->m_uTickAtStart = GetTickCount();
  return record;
}

void FinishReplyCostRecord(TReplyCostRecord* record) {
  if (record == nullptr) return;
  // Ownership is taken before the early returns, so discarded, targetless and duplicate records
  // are freed too.
  const std::unique_ptr<TReplyCostRecord> owned(record);
  if (record->m_bDiscard || record->m_pTarget == nullptr) return;
  TReplyCostList& list = *record->m_pTarget;
  TMove reply;
  std::memcpy(&reply, &record->m_uMove, sizeof reply);
  if (list.m_bUnique && std::any_of(list.m_vCosts.begin(), list.m_vCosts.end(), [&](const TReplyCost& c) {
        TMove m;
        std::memcpy(&m, &c.m_uMove, sizeof m);
        return MovesEqual(m, reply);
      }))
    return;
  // A counter at 1000 on opening and 1750 now gives a cost of 750.
  const std::uint64_t cost =
      record->m_pProblem->m_nCostCounter.load(std::memory_order_relaxed) - record->m_ullCostAtStart;
  // Unsigned: the difference is right across a wrap of the tick counter.
  const std::uint32_t ms = GetTickCount() - record->m_uTickAtStart;
  list.m_vCosts.push_back(TReplyCost{record->m_uMove, cost, ms, record->m_bQuickerMate});
}
