#include "search/relaxation.h"

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/search_hooks.h"

// TODO(special-heuristic choice): the relaxation steps of the heuristic
// choice. Until it exists no step is counted or taken: the king-edge
// relaxation leaves the word as it is, and a pass that asks for a step gets
// Nothing, the word cleared.

void TRelaxation::Start() { m_pBoard->m_pSearchContext->m_State.m_Plain.m_ucRelaxCount = 0; }

TRelaxationSteps TRelaxation::CountSteps(const TChessboard* /*board*/) { return {}; }

void TRelaxation::RelaxKingEdge() {}

void TRelaxation::RelaxEdgeForQueenAndBishop() { ForcedMateRootHooks(m_pBoard).RelaxEdgeForQueenAndBishop(m_pBoard); }

TRelaxStep TRelaxation::TryRelax() {
  m_pBoard->m_uiSpecialHeuristics = 0;
  m_pBoard->m_iHeuristicsKey = ComputeHeuristicsKey(m_pBoard);
  return TRelaxStep::Nothing;
}
