#pragma once
// The White pawn that is one push from promotion: a pawn on the seventh
// rank whose square in front is empty. A Black piece that must keep such a
// square in view is bound to the squares that watch it.

#include <cstdint>

#include "board/chessboard.h"

// The first such pawn from a7 to h7; NO_SQUARE when there is none. Only the
// push counts, since the watching squares are those of the square in front;
// whether Black can take the new piece there is the watcher's business.
std::uint8_t FindWhitePawnBeforePromotion(const TChessboard* board);
