// The heuristic path's closing rules of a Black pawn race: a White figure
// left to the Black king, and the White king taking a pawn out of a chain.

#include "board/attacker_lists.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/filter/heuristic_rules.h"

bool CanBlackTakeWhiteFigure(TChessboard* board) {
  const int bk = board->BlackKingSquare();
  const int checker = board->m_cBlackKingChecker;
  for (int s = 0; s < 64; ++s) {
    const TFigureCode man = board->m_ucSquares[s];
    if (!IsWhite(man) || man == WHITE_KING || man == WHITE_PAWN) continue;
    const bool next = KingDistance(bk, s) == 1;
    if (checker != CHECKER_NONE && checker != s) {
      // In check from another man only the king can take.
      if (!next) continue;
      const TSquareLift lift(board, bk);
      if (!IsSquareAttackedByWhiteScanning(board, FileOf(s), RankOf(s))) return true;
      continue;
    }
    if (next && !IsSquareAttackedByWhite(board, FileOf(s), RankOf(s))) return true;
    std::uint8_t attacker = 0;
    if (FindUnpinnedBlackAttacker(board, FileOf(s), RankOf(s), &attacker)) return true;
  }
  return false;
}

void ApplyPawnRaceClosingRules(const TFilterCall& call, THeuristicFacts& f, THeuristicCandidate& c) {
  if (f.m_ucPawnRaceClass == 0) return;
  TChessboard* N = call.m_pBoard;
  // Rule W3: a White figure left where Black takes it.
  if (CanBlackTakeWhiteFigure(c.C)) c.AddP(5);
  // Rule W4: the king takes a pawn of a chain that Black guards neither way.
  if ((N->m_uiSpecialHeuristics & SH_SWEEPINGWHITEROOK) && N->m_ucFigureCounts[FC_WHITE_ROOKS] > 0 &&
      c.chMovedFigure == WHITE_KING && c.chCaptured == BLACK_PAWN && c.m_iTo >= 8 && c.m_iTo < 56) {
    const int below = c.m_iTo - 8, above = c.m_iTo + 8;
    if (N->m_ucSquares[below] == BLACK_PAWN && N->m_ucSquares[above] == BLACK_PAWN &&
        !IsSquareAttackedByBlack(c.C, FileOf(below), RankOf(below)) &&
        !IsSquareAttackedByBlack(c.C, FileOf(above), RankOf(above)))
      c.AddP(3);
  }
}
