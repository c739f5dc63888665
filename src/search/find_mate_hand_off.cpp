#include "search/find_mate_hand_off.h"

#include <mutex>

#include "board/search_context.h"
#include "board/search_state_lists.h"
#include "board/special_heuristic_bits.h"
#include "problem/chess_problem.h"

namespace {

// Plies below which a node never hands off; the node flag lowers it.
constexpr int kHandOffPlies = 13;
constexpr int kHandOffPliesLowered = 11;
// Plies from which a node may open a scheduler level (15 unless the node
// flag of the depth variant is set).
constexpr int kSchedulerPlies = 17;
constexpr int kSchedulerPliesUnflagged = 15;
static_assert(kHandOffPliesLowered >= kFewestParallelPlies && kSchedulerPliesUnflagged >= kFewestParallelPlies);

}  // namespace

bool ShouldHandOffToMultithreadingLevel(const TChessboard* b, int count, bool morePieces, bool tookHandedOverList) {
  const TChessProblem* problem = ProblemOf(b);
  if (problem == nullptr) return false;
  const TSearchStatePlain& st = StateOf(b);
  const int plies = b->m_usPliesLeft;
  const int played = b->m_usRootPlies - plies;
  const int levels = problem->m_nMultithreadingLevels;
  // One of White's first L moves from the root, the root itself excluded.
  if (played / 2 > levels - 1 || played == 0) return false;
  if (st.m_Counters.m_ucQuickerMateNesting != 0 || st.m_Counters.m_ucShortMateNesting != 0) return false;
  if (tookHandedOverList || count < 2 || morePieces) return false;
  if (st.m_Thread.m_shForkGuard != -1 || st.m_Counters.m_ucCandidateFilterNesting != 0 || st.m_Thread.m_bInScorerSearch)
    return false;
  if (b->m_uiSpecialHeuristics & SH_ZUGZWANGTRIANGLES) return false;
  if (problem->m_bDefenceAnalysis != 0 || problem->m_bPositionAnalysis != 0) return false;
  return plies >= kHandOffPlies || (plies >= kHandOffPliesLowered && (b->m_usNodeFlags & NF_PARALLEL_THRESHOLD));
}

bool ShouldOpenSchedulerLevel(const TChessboard* b, int flagged) {
  const TChessProblem* problem = ProblemOf(b);
  if (problem == nullptr) return false;
  const TSearchStatePlain& st = StateOf(b);
  const int plies = b->m_usPliesLeft;
  const int played = b->m_usRootPlies - plies;
  const int levels = problem->m_nMultithreadingLevels;
  const int scheduler = problem->m_nSchedulerLevels;
  if (scheduler <= 0) return false;
  if (plies < kSchedulerPlies && !(plies == kSchedulerPliesUnflagged && !(b->m_usNodeFlags & NF_DEPTH_VARIANT)))
    return false;
  // Beyond the multithreading levels, and within the scheduler levels
  // unless the custom scheduler follows the filter's marks.
  if (played <= 2 * levels - 2) return false;
  if (played > 2 * (levels + scheduler) - 2 && !(problem->m_bCustomScheduler != 0 && flagged >= 2)) return false;
  if (st.m_Counters.m_ucQuickerMateNesting != 0 || problem->m_bRegisterProbeUsed.load(std::memory_order_relaxed) != 0 ||
      st.m_Thread.m_bSchedulerOff || st.m_HeuristicLine.m_QueenLine.m_cQueenLineSquare >= 0)
    return false;
  return !(b->m_uiSpecialHeuristics & SH_SINGLEQUEENMATE) || b->m_ucSearchMode >= 2 || problem->m_bSafeMode != 0;
}

bool HasRoomForSchedulerLevel(const TChessboard* b) {
  TSearchStateLists& lists = *b->m_pSearchContext->m_State.m_pLists;
  std::lock_guard<std::recursive_mutex> lock(lists.m_csSearchState);
  return lists.m_MultithreadingLevels.size() < static_cast<std::size_t>(kMaxSchedulerLevelsPerThread);
}
