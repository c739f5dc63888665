#pragma once
// The captures of one White man.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Room for the captures of one man: eight rays, a pawn's two captures with
// four promotions each, or a knight's eight jumps.
inline constexpr int FIGURE_CAPTURES_CAPACITY = 16;

// By the code on the square: the White king's captures, a pawn's captures
// with capture-promotions and en passant (its answers to a check while White
// is in check), a rook's or bishop's first Black man on each ray, a queen's
// rook captures then bishop captures, a knight's. Written from out[0]; any
// other code writes nothing. Returns the count.
std::uint8_t GenerateWhiteCaptures(const TChessboard* board, int square, TMove* out);

// Every White capture, the men from a1 to h8 in turn. Room for MAX_MOVES;
// never more written. Returns the count.
int ListWhiteCapturesOfSide(const TChessboard* board, TMove* out);
