/*
 * Two read-only lookups into a running search: one climbs the parent links of the boards, the
 * other reads the per-ply arrays of a context's line.
 */
#include "problem/search_progress_view.h"

std::uint32_t GetActiveHeuristicBits(const TChessboard* board) {
  const TChessboard* reached = board;
  // Boards two plies apart have the same side to move.
  while (reached->m_pSearchContext != nullptr &&
         reached->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting != 0) {
    // A step up needs both a parent and a grandparent. With fewer left, the climb stops and the
    // board reached so far supplies the word, even though its context is still inside a probe.
    const TChessboard* parent = reached->m_pParent;
    if (parent == nullptr || parent->m_pParent == nullptr) break;
    reached = parent->m_pParent;
  }
  return reached->m_uiSpecialHeuristics;
}

bool GetPlyProgress(const TSearchContext* context, int ply, TPlyProgress& out) {
  out = TPlyProgress{0, 0, 0, nullptr};
  if (ply < 0 || ply >= NODE_STACK_SIZE) return true;
  const TSearchStatePlain& state = context->m_State.m_Plain;
  out.m_ucMoveIndex = state.m_Line.m_ucPlyMoveIndex[ply];
  out.m_ucSecondByte = state.m_Line.m_ucPlyReportedMoveIndex[ply];
  out.m_ucMoveCount = state.m_Line.m_ucPlyMoveCount[ply];
  out.m_pMoveList = state.m_Line.m_pPlyMoveList[ply];
  // The last ply has nothing after it in the table.
  if (ply + 1 >= NODE_STACK_SIZE) return true;
  return state.m_Line.m_pPlyMoveList[ply + 1] == nullptr;
}
