#pragma once
// Pawns on the point of promoting: is a White pawn free to promote, can it
// promote safely, and is a White man the only guard against a Black
// promotion. Men lifted during a test are back when a routine returns.

#include "board/chessboard.h"

// True when some White pawn on rank index 6 is free to promote (squares 48
// to 63 ascending, first success).
bool CanWhitePawnPromote(TChessboard* board);

// The White pawn on the square (rank index 6): the Black king is too far and
// Black holds neither the promotion square nor the pawn's square.
bool CanWhitePawnOnSquarePromote(TChessboard* board, int square);

// True when some White pawn on rank index 6 has a push or capture onto the
// last rank that IsWhitePromotionSquareSafe accepts.
bool CanWhitePawnPromoteSafely(TChessboard* board);

// True when the White man on the square is the only guard that keeps some
// Black pawn on rank index 1 from promoting.
bool CanBlackPawnPromote(TChessboard* board, int square);
