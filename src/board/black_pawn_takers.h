#pragma once
// The plain Black pawns that stand to take on a square: the one or two on
// the rank above it, on the files beside it.

#include "board/chessboard.h"

// Some plain Black pawn that takes on the square passes takes(pawnSquare);
// none stands below the eighth rank's squares.
template <class TTakes>
bool SomeBlackPawnTakingOnPasses(const TChessboard* board, int square, TTakes takes) {
  if (RankOf(square) >= 6 || board->m_ucFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (const int side : {-1, 1}) {
    const int f = FileOf(square) + side;
    if (f < 0 || f > 7) continue;
    const int p = SquareAt(f, RankOf(square) + 1);
    if (board->m_ucSquares[p] == BLACK_PAWN && takes(p)) return true;
  }
  return false;
}
