#include "predicates/promotion_release.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/figure_codes.h"
#include "board/square_attacks.h"

namespace {

// The promotion square is guarded by the man on from alone.
bool IsGuardedOnlyFrom(const TChessboard* board, int square, int from) {
  TAttackerList guards;
  const int n = ListUnpinnedWhiteAttackersWithKing(board, FileOf(square), RankOf(square), guards);
  return n == 1 && (guards[0] & ATTACKER_SQUARE_MASK) == from;
}

}  // namespace

bool CanBlackPawnPromoteIfPieceLeaves(const TChessboard* board, int from, int to) {
  if (board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return true;
  // The man's move, played on a copy with the summary kept: the lists and
  // counts that the attack tests read stay right.
  TChessboard moved = *board;
  const TFigureCode man = moved.m_ucSquares[from];
  if (moved.m_ucSquares[to] != EMPTY) LiftFigureFromSquare(&moved, to);
  LiftFigureFromSquare(&moved, from);
  PutFigure(&moved, to, man);
  const int blackKing = board->BlackKingSquare();
  const bool checks = IsSquareAttackedByWhite(&moved, FileOf(blackKing), RankOf(blackKing));
  for (int pawn = 8; pawn < 16; ++pawn) {
    const int promotion = pawn - 8;
    if (pawn == to || board->m_ucSquares[pawn] != BLACK_PAWN || board->m_ucSquares[promotion] != EMPTY) continue;
    if (!IsGuardedOnlyFrom(board, promotion, from)) continue;
    TAttackerList guards;
    if (ListUnpinnedWhiteAttackersWithKing(&moved, FileOf(promotion), RankOf(promotion), guards) == 0 && !checks)
      return false;
  }
  return true;
}
