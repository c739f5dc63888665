#pragma once
// Routines of the heuristic choice and the position predicates that the
// sea-snake detection asks and that do not exist yet. Each answers so that
// nothing is claimed: no region, no pawn, no choice.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

namespace sea_snake {

// TODO(special-heuristic choice): the bishop scan (the squares a Black
// bishop can still use); not built: the scan fails.
inline bool ScanBishopRegion(TChessboard* /*board*/, int /*square*/, TShortSquareList* region) {
  region->Clear();
  return false;
}

// TODO(special-heuristic choice): a White pawn on the seventh rank about
// to promote; not built: none.
inline std::uint8_t FindWhitePawnBeforePromotion(const TChessboard* /*board*/) { return NO_SQUARE; }

// TODO(special-heuristic choice): the second square of a tracked piece and
// the two further target choosers; not built: none.
inline std::uint8_t ChooseTrackedPieceSecondSquare(const TChessboard* /*board*/, std::uint8_t /*a*/) {
  return NO_SQUARE;
}

}  // namespace sea_snake
