/*
 * Walks the 64 squares once, sorting each man by kind and then colour, so Black's counts are the
 * totals minus White's.
 */
#include "board/men_by_kind.h"

#include "board/figure_codes.h"

void CountMenByKind(const TChessboard* board, std::uint8_t& figures, std::uint8_t& pawns, std::uint8_t& whiteFigures,
                    std::uint8_t& whitePawns) {
  // Old values are cleared, so callers may pass uninitialised variables.
  figures = pawns = whiteFigures = whitePawns = 0;
  for (const TFigureCode code : board->m_ucSquares) {
    if (code == EMPTY) continue;
    const bool pawn = KindOf(code) == KIND_PAWN;
    const bool white = IsWhite(code);
    if (pawn) {
      ++pawns;
      if (white) ++whitePawns;
    } else {
      ++figures;
      if (white) ++whiteFigures;
    }
  }
}
