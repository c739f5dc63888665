/*
 * Sets one bit per square colour that holds a White bishop; 3 means both bits are set.
 */
#include "predicates/white_bishop_colours.h"
#include "board/board_geometry.h"

bool HasWhiteBishopsOfBothColours(const TChessboard* board) {
  if (board->m_ucFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  int colours = 0;
  for (const int s : board_geometry::kAllSquares)
    if (board->m_ucSquares[s] == WHITE_BISHOP) colours |= 1 << SquareColor(s);
  return colours == 3;
}
