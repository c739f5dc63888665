#pragma once
// The move orders of the single-queen-mate search: White's moves toward the
// key square (or, in the variant, toward a corner Black does not hold) and
// Black's replies away from it, where every reply must be a king move (or,
// in the variant, a pawn move). Weights go into byte 3 of each move; the
// lists are sorted in place.

#include "board/chessboard.h"
#include "board/move.h"

// White to move: weighs and sorts the moves; true only when the Black king
// stands on the key square and White mates at once.
bool OrderWhiteMovesForSingleQueenMate(TChessboard* board, int count, TMove* moves, int keySquare);

// Black to move: the legal replies first, those going farthest from the key
// square ahead; returns their number, or -1 when the node is given up (a
// doubtful reply, a repetition, a reply of another man, or White without
// the queen or pawns the plan needs).
int OrderBlackRepliesForSingleQueenMate(TChessboard* board, int count, TMove* replies, int keySquare);
