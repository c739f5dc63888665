#pragma once
// Helpers of the SH_SWEEPINGWHITEROOK and SH_ONECOLORPLAYPOSSIBLE blocks.

#include "board/chessboard.h"

namespace reply_checks {

// The first diagonal neighbour of the square (down-left, up-left,
// down-right, up-right) that stands next to the Black king; 255 for none.
int FindDiagonalNeighbourNextToBlackKing(const TChessboard* board, int square);

// The reply was made by a man that a Black pawn's promotion on the first
// rank put on its from-square earlier in the line.
bool WasReplyMadeByPromotedMan(const TChessboard* board);

}  // namespace reply_checks
