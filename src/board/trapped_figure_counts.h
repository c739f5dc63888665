#pragma once
// How many White figures are trapped (trapped_white_figures.h), each asked
// by the member of its kind.

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/trapped_white_figures.h"

// The trapped White bishops, rooks and knights, and with QueensToo the
// queens sealed in by pawns. The board is restored before each ask returns.
template <bool QueensToo>
int CountTrappedWhiteFiguresOfKinds(TChessboard* board) {
  int trapped = 0;
  for (const int s : board_geometry::kAllSquares) {
    const int f = FileOf(s), r = RankOf(s);
    switch (board->m_ucSquares[s]) {
      case WHITE_BISHOP:
        trapped += IsWhiteBishopTrapped(board, f, r);
        break;
      case WHITE_ROOK:
        trapped += IsWhiteRookTrapped(board, f, r);
        break;
      case WHITE_KNIGHT:
        trapped += IsWhiteKnightTrapped(board, f, r);
        break;
      case WHITE_QUEEN:
        if constexpr (QueensToo) trapped += IsSquareSealedByPawns(board, s);
        break;
      default:
        break;
    }
  }
  return trapped;
}
