#include "board/backed_squares.h"

#include "board/attacker_lists.h"

bool IsSquareBackedByBlackFigure(const TChessboard* board, int file, int rank) {
  TAttackerList list;
  const int n = ListUnpinnedBlackAttackersWithKing(board, file, rank, list);
  for (int i = 0; i < n; ++i) {
    const int s = list[i] & ATTACKER_SQUARE_MASK;
    const TFigureCode code = board->m_ucSquares[s];
    if (code == BLACK_KING) continue;
    if (KindOf(code) != KIND_PAWN) return true;
    // A pawn guards up the board; the chain ends at the last rank.
    if (IsSquareBackedByBlackFigure(board, FileOf(s), RankOf(s))) return true;
  }
  return false;
}
