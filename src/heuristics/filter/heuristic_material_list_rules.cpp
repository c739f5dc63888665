// The heuristic path's rules on White's material wins found at set-up: the
// first moves of the forcing lines, and the material Black keeps losing
// after a queen promotion.

#include "heuristics/filter/heuristic_king_predicates.h"
#include "heuristics/filter/heuristic_path_facts.h"
#include "heuristics/filter/heuristic_rules.h"
#include "heuristics/filter/position_predicate_stand_ins.h"
#include "predicates/candidate_reply_refutations.h"
#include "problem/chess_problem.h"

namespace {

bool IsListed(const TMove* moves, int count, TMove move) {
  for (int i = 0; i < count; ++i)
    if (MovesEqual(moves[i], move)) return true;
  return false;
}

}  // namespace

void ApplyMaterialListRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  TChessboard* N = call.m_pBoard;
  // Rule L1: the first moves of the forcing lists.
  if (IsListed(f.m_ForcedWinMoves, f.m_iForcedWinMoves, c.m_Move)) c.AddP(-5);
  if (IsListed(f.m_Win10Moves, f.m_iWin10Moves, c.m_Move)) c.AddP(c.nCaptureValue - c.nThreatGrade - 9);
  if (IsListed(f.m_WinPawnMoves, f.m_iWinPawnMoves, c.m_Move)) c.AddP(-2);
  // Rule L2: Black keeps losing material after White's queen promotion.
  const TChessProblem* problem = ProblemOf(N);
  if (f.m_bOneColourPlay || (problem != nullptr && problem->m_bSecondPass) || f.bCanWinBlackFigure ||
      c.chQueenPromotion != 0)
    return;
  if (WasLastWhiteMoveQueenPromotion(N)) {
    if (AllBlackRepliesLoseMaterial(c.C, f.nAfterQueenPromotion, static_cast<std::int8_t>(f.nBlackKingEdge)))
      c.AddP(-4);
    return;
  }
  if (!AllBlackRepliesLoseMaterial(c.C, 1, static_cast<std::int8_t>(f.nBlackKingEdge))) return;
  const std::uint8_t* fc = c.C->m_ucFigureCounts;
  const int figures = fc[FC_BLACK_QUEENS] + fc[FC_BLACK_ROOKS] + fc[FC_BLACK_BISHOPS] + fc[FC_BLACK_KNIGHTS];
  c.AddP(figures == 1 ? -4 : -2);
}
