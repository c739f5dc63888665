#pragma once
// Whether a White pawn on the seventh rank promotes at once without losing
// the new piece, after every Black reply, or with a Black man gone.

#include "board/chessboard.h"

// White to move: some pawn of the seventh rank promotes (straight first,
// then the captures towards the a-file and the h-file) onto a square where
// Black cannot take the new piece, and its pin allows the move.
bool IsSafePromotionAvailable(TChessboard* board);

// Black to move: after every Black reply White still has a safe promotion.
// A reply cut as doubtful defends; with no reply, true only when Black is
// mated.
bool CanWhitePawnPromoteAfterEveryBlackMove(TChessboard* board);

// White would force a promotion if the man on the square were not there.
// The board is returned as it came in.
bool CanWhitePawnPromoteWithSquareEmptied(TChessboard* board, int square);
