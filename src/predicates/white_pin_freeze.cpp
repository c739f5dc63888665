/*
 * Works outward from the White king: the man must be the first on its line, and a Black slider of
 * that line's kind the next.
 */
#include "predicates/white_pin_freeze.h"

#include "board/board_geometry.h"

bool IsWhiteFigureFrozenByPin(const TChessboard* board, int file, int rank) {
  const int s = SquareAt(file, rank);
  const int king = board->WhiteKingSquare();
  const TFigureCode code = board->m_ucSquares[s];
  if (!IsWhite(code) || s == king) return false;
  const std::uint8_t line = board_geometry::LineKind(king, s);
  // A slider of the line's own kind keeps its moves along the pin.
  if (line == 0 || (code & line) != 0) return false;
  // A man in between would already shield the king.
  if (!board_geometry::IsAlignedWalkClear(board, king, s)) return false;
  // Points away from the king: king e1 and man e4 give (0, 1).
  const int df = board_geometry::Sign(file - FileOf(king)), dr = board_geometry::Sign(rank - RankOf(king));
  const TFigureCode pinner = line == KIND_ROOK ? BLACK_ROOK_OR_QUEEN : BLACK_BISHOP_OR_QUEEN;
  return board_geometry::RayEndsOnSlider(board, file, rank, df, dr, pinner);
}
