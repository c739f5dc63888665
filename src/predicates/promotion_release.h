#pragma once
// May a White man leave its square without letting a Black pawn promote?

#include "board/chessboard.h"

// False when some Black pawn on rank index 1 (not on to), with an empty
// square in front, has its promotion square guarded by exactly one White
// man, the one on from (king included, pins respected), and after that man's
// move from from to to (the man on to taken off) nothing White guards the
// promotion square and the move gives no check. True otherwise, also when
// Black has no such pawn.
bool CanBlackPawnPromoteIfPieceLeaves(const TChessboard* board, int from, int to);
