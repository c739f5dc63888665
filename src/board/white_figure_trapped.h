#pragma once
// The trapped test of the White figure on a square, by its code, and the
// count of the trapped White figures; the queen counts only where asked.

#include "board/board_geometry.h"
#include "board/chessboard.h"
#include "board/trapped_white_figures.h"

// Whether a queen on a square sealed by pawns counts as trapped.
enum class TTrappedQueens : bool { LeftOut, Counted };

// The bishop, rook or knight on the square is trapped; so is a queen on a
// sealed square, when counted. False for any other code.
inline bool IsWhiteFigureTrapped(TChessboard* board, int square, TTrappedQueens queens) {
  const TFigureCode code = board->m_ucSquares[square];
  if (code == WHITE_QUEEN) return queens == TTrappedQueens::Counted && IsSquareSealedByPawns(board, square);
  const int f = FileOf(square), r = RankOf(square);
  if (code == WHITE_BISHOP) return IsWhiteBishopTrapped(board, f, r);
  if (code == WHITE_ROOK) return IsWhiteRookTrapped(board, f, r);
  return code == WHITE_KNIGHT && IsWhiteKnightTrapped(board, f, r);
}

// How many White figures are trapped, a1 to h8.
inline int CountTrappedWhiteFiguresOnBoard(TChessboard* board, TTrappedQueens queens) {
  int trapped = 0;
  for (const int s : board_geometry::kAllSquares) trapped += IsWhiteFigureTrapped(board, s, queens);
  return trapped;
}
