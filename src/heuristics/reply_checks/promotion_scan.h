#pragma once
// The body of ScanSeventhRankPromotions (promotion_predicates.h).

#include "board/square_lift.h"
#include "heuristics/reply_checks/promotion_predicates.h"

namespace reply_checks {

template <class TVisit>
bool ScanSeventhRankPromotions(TChessboard* board, TVisit visit) {
  const std::int8_t checker = board->m_cWhiteKingChecker;
  for (int p = A7; p <= H7; ++p) {
    if (board->m_ucSquares[p] != WHITE_PAWN) continue;
    const int f = FileOf(p);
    TSquareLift pawn(board, p);
    if (checker != CHECKER_NONE) {
      // Under a single check only the capture of a checker on the eighth rank.
      const bool left = f > 0 && checker == p + 7, right = f < 7 && checker == p + 9;
      if ((left || right) && visit(p, static_cast<int>(checker))) return true;
      continue;
    }
    if (board->m_ucSquares[p + 8] == EMPTY && visit(p, p + 8)) return true;
    if (f > 0 && IsBlack(board->m_ucSquares[p + 7]) && visit(p, p + 7)) return true;
    if (f < 7 && IsBlack(board->m_ucSquares[p + 9]) && visit(p, p + 9)) return true;
  }
  return false;
}

}  // namespace reply_checks
