/*
 * Numbers worker slots as a tree: each level's ids start where those of the level above end, and
 * the range test checks an id against the base computed for the node.
 */
#include "search/level_slots.h"

#include "board/search_context.h"
#include "problem/chess_problem.h"

namespace {
int FullMovesSinceRoot(const TChessboard* board) { return (board->m_usRootPlies - board->m_usPliesLeft) / 2; }
}  // namespace

std::int32_t ComputeLevelSlotBase(const TChessboard* board) {
  const int n = FullMovesSinceRoot(board);
  const std::int32_t a = board->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel;
  std::int32_t c = a;
  const TChessProblem* problem = ProblemOf(board);
  if (problem) {
    if (problem->m_nSchedulerLevels > 1 && problem->m_pScheduler) {
      const auto s = static_cast<std::int32_t>(problem->m_pScheduler->m_uiThreadCount);
      if (s > 1 && s < a) c = s;
    }
    if (problem->m_bSecondPass) c = 2;
  }
  // With 4 workers per level and a fan-out of 4, slot 1 at one full move gets 4 + 1 * 4 = 8; slot
  // 5 at two gets 20 + (5 - 4) * 4 = 24.
  std::int32_t f = 0, d = a;
  for (int i = 0; i < n - 1; ++i) {
    f = d;
    d = d * (c + 1);
  }
  return d + (board->m_pSearchContext->m_State->m_Thread.m_shSlotId - f) * c;
}

bool IsWithinLevelSlotRange(const TChessboard* board, std::int16_t slotId) {
  const TChessProblem* problem = ProblemOf(board);
  const int levels = problem ? problem->m_nMultithreadingLevels : 0;
  if (FullMovesSinceRoot(board) >= levels) return false;
  const std::int32_t base = ComputeLevelSlotBase(board);
  std::int32_t extra = 0;
  if (problem && problem->m_nSchedulerLevels > 1 && problem->m_pScheduler)
    extra = static_cast<std::int32_t>(problem->m_pScheduler->m_uiThreadCount);
  // Both ends count; without a scheduler in use only the base id matches.
  return base <= slotId && slotId <= base + extra;
}
