#pragma once
// Two Black move queries of the checking-move search: which Black men can
// go to an empty square, and can a Black man step off a line.

#include <cstdint>

#include "board/chessboard.h"

// Room for the pairs ListBlackMenMovingToSquare writes: a pawn, eight
// knights and the first man of eight rays.
inline constexpr int BLACK_MEN_TO_SQUARE_PAIRS = 17;

// For the empty square: appends to out a (file, rank) byte pair for each
// Black man that can move there without breaking a pin against its king:
// a pawn directly above (or two above, over a free square, onto rank index
// 4), the knights, then the first man along each diagonal when a bishop or
// queen and along each file and rank when a rook or queen. Returns the
// number of pairs (0 for an occupied square).
int ListBlackMenMovingToSquare(const TChessboard* board, int file, int rank, std::uint8_t* out);

// The Black man on the square has a first step in a direction other than
// along the line (dx, dy) either way: the king onto a free square White
// does not attack with the king lifted; a pawn by its push or a capture; a
// bishop, rook or queen onto the next square of a direction; a knight by
// any jump; pins respected. False for an empty square or a White man.
bool CanBlackManStepOffLine(TChessboard* board, int file, int rank, int dx, int dy);
