#pragma once
// What the side to move gains at once: a safe promotion or the capture of
// an enemy man, on the scale 9 (promotion or queen), 5 (rook), 3 (bishop or
// knight), 1 (pawn), 0 (nothing).

#include <cstdint>

#include "board/chessboard.h"

// The first stage that finds something decides: promotions (a pawn on the
// seventh rank of the side to move promoting onto a square the other side
// cannot take; in check only by taking the checking man), then captures of
// queens, rooks, minor pieces and pawns, in that order. Men lifted for a
// test are back on return.
std::uint8_t GetImmediateGainOfSideToMove(TChessboard* board);
