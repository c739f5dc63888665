#pragma once
// White moves that put a guard on a first-rank square (a Black pawn's
// promotion square), and the promotions whose new piece attacks a square.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Room for the moves of one position: a man unmasking a slider adds up to
// 14, a queen up to 27.
inline constexpr int FIRST_RANK_GUARD_CAPACITY = 128;

// Promotions of the pawn on (pawnFile, pawnRank) onto (promotionFile,
// promotionRank) whose new piece attacks the target: a knight when the
// target is a knight's jump away; else, over empty squares (the pawn's own
// square empty), queen then rook along a file or rank, queen then bishop
// along a diagonal. Written from out[0]; returns 0, 1 or 2.
std::uint8_t MakeCheckingPromotion(TChessboard* board, int pawnFile, int pawnRank, int promotionFile, int promotionRank,
                                   int targetFile, int targetRank, TMove* out);

// The White moves (no king moves) after which the moved man attacks the
// first-rank square, or a White slider behind the moved man on a line
// through the square does. Written from out[0] (room
// FIRST_RANK_GUARD_CAPACITY); returns the count.
std::uint8_t ListWhiteMovesGuardingFirstRankSquare(TChessboard* board, int target, TMove* out);
