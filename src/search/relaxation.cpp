/*
 * Forwards each relaxation request to the hooks that RelaxationHooks returns for the board and
 * turns their raw results into the types the roots use. TRelaxation keeps nothing but the board
 * pointer, so copies made for one board act on the same word and key.
 */
#include "search/relaxation.h"

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/search_hooks.h"

void TRelaxation::Start() { RelaxationHooks(m_pBoard).StartRelaxation(m_pBoard); }

TRelaxationSteps TRelaxation::CountSteps(const TChessboard* board) {
  // The count runs the steps on the board and puts everything back.
  auto* counted = const_cast<TChessboard*>(board);
  const TRelaxationStepCounts counts = RelaxationHooks(board).CountHeuristicRelaxationSteps(counted, false);
  return {static_cast<int>(counts.m_ullSteps), static_cast<int>(counts.m_ullTimeDependentSteps)};
}

void ClearHeuristicsForExactSearch(TChessboard* board) {
  board->m_uiSpecialHeuristics = 0;
  board->m_ucPlayFlags = static_cast<std::uint8_t>(board->m_ucPlayFlags & ~PF_SPECIAL_RULES);
  // The key comes last because it is computed from the board, whose word and play flags must
  // already be cleared.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

void TRelaxation::RelaxKingEdge() { RelaxationHooks(m_pBoard).RelaxKingEdgeHeuristics(m_pBoard); }

void TRelaxation::RelaxEdgeForQueenAndBishop() { RelaxationHooks(m_pBoard).RelaxEdgeForQueenAndBishop(m_pBoard); }

TRelaxStep TRelaxation::TryRelax() {
  const std::int8_t result = RelaxationHooks(m_pBoard).TryRelaxSpecialHeuristics(m_pBoard);
  if (result == 0) {
    // Nothing left: the next pass is the exact one, whatever the step left.
    ClearHeuristicsForExactSearch(m_pBoard);
    return TRelaxStep::Nothing;
  }
  // The sign carries the kind of step: -1 gives RelaxedByTime, 1 gives Relaxed.
  return result < 0 ? TRelaxStep::RelaxedByTime : TRelaxStep::Relaxed;
}
