/*
 * Steps from the first square towards the second, leaving out both ends, and stops at the first
 * man that breaks the pattern; equal or adjacent squares give true.
 */
#include "heuristics/filter/heavy_piece_line.h"

#include "board/board_geometry.h"

bool AreOnlyHeavyPiecesBetween(const TChessboard* board, int f1, int r1, int f2, int r2) {
  if (f1 != f2 && r1 != r2) return false;
  const int sf = board_geometry::Sign(f2 - f1), sr = board_geometry::Sign(r2 - r1);
  const TFigureCode colour = board->m_ucSquares[SquareAt(f1, r1)] & (WHITE | BLACK);
  int otherColour = 0;
  for (int f = f1 + sf, r = r1 + sr; (f != f2 || r != r2) && OnBoard(f, r); f += sf, r += sr) {
    const TFigureCode c = board->m_ucSquares[SquareAt(f, r)];
    if (c == EMPTY) continue;
    // Tests one bit, not the whole kind, so queens pass through sharing it.
    if ((c & KIND_ROOK) == 0) return false;
    if ((c & (WHITE | BLACK)) != colour && ++otherColour > 1) return false;
  }
  return true;
}
