/*
 * Reads a board, its search context and a process-wide counter into value structs. The context may
 * be missing: the readers then return their defaults, or fill in what the board alone can tell.
 * Where a level worker hangs below another context, two readers climb m_pParentContext, one to
 * identify the outermost thread and one to find the moves of plies above the worker's start.
 */
#include "search/progress_snapshot.h"

#include <algorithm>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "problem/search_progress_view.h"
#include "search/scheduler_level.h"

TProgressOrigin ReadProgressOrigin(const TChessboard* board) {
  TProgressOrigin origin;
  // Set before the context test, so it holds for a board without a context too.
  origin.m_bAtLineRoot = board->m_usPliesLeft >= board->m_usRootPlies;
  const TSearchContext* context = board->m_pSearchContext;
  if (context == nullptr) return origin;
  origin.m_bHasContext = true;
  origin.m_nSlotId = context->m_State->m_Thread.m_shSlotId;
  origin.m_nWorkersPerLevel = context->m_State->m_Thread.m_ucWorkersPerLevel;
  // A level worker reports for the thread whose outermost context it hangs below.
  const TSearchContext* outermost = context;
  while (outermost->m_pParentContext != nullptr) outermost = outermost->m_pParentContext;
  // The address serves as an identity: all workers below one outermost context report the same
  // key.
  origin.m_pThreadKey = outermost->m_pNodeStack;
  return origin;
}

TProgressSnapshot TakeProgressSnapshot(const TChessboard* board) {
  TProgressSnapshot snapshot;
  snapshot.m_uiHeuristics = GetActiveHeuristicBits(board);
  snapshot.m_ucSearchMode = board->m_ucSearchMode;
  snapshot.m_bPositionAnalysis = IsPositionAnalysis(board);
  snapshot.m_nRunningLevelWorkers = g_RunningLevelWorkers.load(std::memory_order_relaxed);
  // The returned SH word is dropped, because m_uiHeuristics has been filled above.
  BuildCurrentVariationItems(board, snapshot.m_vItems);
  if (const TSearchContext* context = board->m_pSearchContext) {
    const TSearchStatePlain& st = context->m_State.m_Plain;
    snapshot.m_ucRelaxCount = st.m_Heuristics->m_ucRelaxCount;
    snapshot.m_ForcedMate = {st.m_ForcedMate->m_bForcedMateInitialEdgePass != 0,
                             st.m_ForcedMate->m_cForcedMateWithOtherHeuristics,
                             st.m_ForcedMate->m_bForcedMateCycleTwice != 0};
  }
  return snapshot;
}

TPlyProgressCopy CopyPlyProgress(const TChessboard* board, int ply, std::size_t maxMoves) {
  TPlyProgressCopy copy;
  const TSearchContext* context = board->m_pSearchContext;
  if (context == nullptr || ply < 0 || ply >= NODE_STACK_SIZE) return copy;
  TPlyProgress progress{};
  copy.m_bIsTop = GetPlyProgress(context, ply, progress);
  // Above a level worker's start the ply belongs to the thread it works for.
  while (progress.m_ucSecondByte == 255 && context->m_pParentContext != nullptr) {
    // The same ply is asked again one context up. The climb ends at the first second byte other
    // than 255, or at the outermost context.
    context = context->m_pParentContext;
    GetPlyProgress(context, ply, progress);
    copy.m_bIsTop = true;
  }
  copy.m_ucFirstIndex = progress.m_ucMoveIndex;
  copy.m_ucSecondIndex = progress.m_ucSecondByte;
  copy.m_ucCount = progress.m_ucMoveCount;
  if (progress.m_pMoveList != nullptr) {
    // With 30 moves and maxMoves 20 the copy holds 20, while m_ucCount still says 30.
    const std::size_t n = std::min<std::size_t>(progress.m_ucMoveCount, maxMoves);
    copy.m_vMoves.assign(progress.m_pMoveList, progress.m_pMoveList + n);
  }
  // Valid even when the ply has no move list; m_vMoves is then empty.
  copy.m_bValid = true;
  return copy;
}

TSolvePassesView ReadSolvePasses(const TChessboard* start) {
  TSolvePassesView passes;
  if (start->m_pSearchContext == nullptr) return passes;
  const TSearchStatePlain& st = start->m_pSearchContext->m_State.m_Plain;
  passes.m_bLetRelaxHeuristics = st.m_Heuristics->m_bLetRelaxHeuristics != 0;
  passes.m_bRunPass2 = st.m_Heuristics->m_bRunPass2 != 0;
  return passes;
}

TChessboard* ChildSlotForWindow(const TChessboard* board) { return ChildSlotOf(board); }
