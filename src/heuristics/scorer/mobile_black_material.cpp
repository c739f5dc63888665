/*
 * Adds up Black's material in one pass over the board, asking the pin test before the blocked
 * test.
 */
#include "heuristics/scorer/mobile_black_material.h"

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "predicates/blocked_figures.h"

std::uint16_t SumSafeBlackMaterial(const TChessboard* board) {
  int sum = 0;
  for (const int s : board_geometry::kAllSquares) {
    const TFigureCode c = board->m_ucSquares[s];
    // This relies on the order of the figure codes: empty squares and White men lie below
    // BLACK_PAWN.
    if (c < BLACK_PAWN) continue;
    if (c == BLACK_PAWN) {
      ++sum;
    } else if (!IsBlackFigureFrozenByPin(board, FileOf(s), RankOf(s)) &&
               !IsBlackFigureBlocked(board, FileOf(s), RankOf(s))) {
      sum += FigureValueByType[KindOf(c)];
    }
  }
  return static_cast<std::uint16_t>(sum);
}
