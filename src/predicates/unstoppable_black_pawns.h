#pragma once
// Black pawns that run through to promotion whatever White does.

#include "board/chessboard.h"

// The Black pawn on the square walks to the first rank: every square in
// front of it is free (the White king may stand there), no White pawn
// stands beside one of them, and none can be taken from it: White's king
// only where Black guards the square, no other unpinned White man at all
// (in check, only the king is asked). A pawn on the second rank next to
// another one promotes too when White can take neither. The board is left
// as it was.
bool IsBlackPawnUnstoppable(TChessboard* board, int square);

// Some Black pawn 0x82 is unstoppable, tried in square order.
bool HasUnstoppableBlackPawn(TChessboard* board);
