#pragma once
// The squares a Black bishop can still use: the region its diagonal steps
// reach over squares that hold no Black man and that no White pawn covers.
// The confinement analysis reads it to tell a shut-in bishop from a free
// one, the detection to measure the region of a tracked bishop.

#include <cstdint>

#include "board/chessboard.h"
#include "board/short_square_list.h"

namespace sea_snake {

// The region grown from `first` (and from `second` when that is a square;
// the bishop stands on one of them), step by diagonal step in the order the
// squares join. A square within one king step of `watched` (when that is a
// square) counts only when Black defends it with the bishop lifted. True
// while the region keeps to at most two files or at most two ranks; false
// once it spans more of both (the whole region is still walked, so that a
// caller may look at every square of a wide one). The board is left as it
// was.
bool WalkBlackBishopRegion(TChessboard* board, int first, std::uint8_t second, std::uint8_t watched,
                           TSquareList<64>* region);

// The bishop scan: the region of the Black bishop on `square` into `region`
// (its own square first, at most the list's capacity). False when the
// region is wide, or when no Black bishop stands there (then the list is
// empty). The board is left as it was.
bool ScanBishopRegion(TChessboard* board, int square, TShortSquareList* region);

}  // namespace sea_snake
