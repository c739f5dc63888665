#pragma once
// A short mate probe under SH_ASSERTBLACKKINGSURROUNDED over the White moves
// the candidate filter keeps. Its answer only tells the choice to leave the
// forced-mate search off; it proves nothing and stores nothing.

#include <cstdint>

#include "board/chessboard.h"

// White to move; moves: the White moves the probe may still play. Top level
// (top set): 1 for a mate in one or when the filter marked a key square; for
// a mate within the moves, whether the filter applied a figures-not-to-
// unblock list by itself on the way (1) or not (0); 0 without a mate. Inner
// level: 1 for a mate, 0 without. The board comes back as it was.
std::uint8_t FindMateWithAssertSurrounded(TChessboard* board, int moves, bool top);
