#include "predicates/white_bishop_colours.h"

bool HasWhiteBishopsOfBothColours(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  int colours = 0;
  for (int s = 0; s < 64; ++s)
    if (board->m_ucSquares[s] == WHITE_BISHOP) colours |= 1 << SquareColor(s);
  return colours == 3;
}
