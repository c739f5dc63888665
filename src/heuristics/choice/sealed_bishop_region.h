#pragma once
// One-colour play: a lone Black bishop walled into a small region of its
// colour by its own pawns, each blocked by a White pawn and safe from
// White's pawn captures. White then plays as if the bishop were not there,
// kept out of the region and off the sealing pawns.

#include "board/chessboard.h"
#include "board/short_square_list.h"

using TSealingPawns = TSquareList<23>;
using TSealedRegion = TSquareList<64>;

// The first Black bishop is sealed in: its diagonals end on Black pawns or
// the edge after 3 to 11 empty squares in all, and its region holds. The
// lists get the sealing pawns and the region's squares (the bishop's own
// square first); they are filled only as far as the test got.
bool IsBlackBishopSealedIn(const TChessboard* board, TSealingPawns& pawns, TSealedRegion& region);
