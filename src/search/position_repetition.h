#pragma once
// Checking cycles: after a Black move, has the line come back, up to Black
// men captured on the way, to a position at least `pairs` move pairs back,
// while every White move of the cycle gave check? The nodes treat such a
// reply as a repetition (result 253).

#include "board/chessboard.h"

// Every caller passes 8.
inline constexpr int REPETITION_PAIRS = 8;

// True when, walking back two plies at a time from the board (Black just
// moved), Black never captured, White checked at every step, and after at
// least `pairs` steps that include a White capture and a White knight move
// the board equals the position reached square by square, where a square
// empty now may have held a Black man then. False at once with fewer than
// 2 x pairs plies played since the root, without a parent or without a
// White knight.
bool IsPositionRepeated(const TChessboard* board, int pairs);
