#pragma once
// The small iterative-deepening mate search that the Black-reply scorers and
// the per-reply checks run on a board after a Black reply.

#include <cstdint>

#include "board/chessboard.h"

// White to move. Runs FindMateLightWhite with ply limits first, first + 2,
// ... up to last (unsigned comparison) and returns its first non-zero
// result, else 0. Returns 0 at once inside a quicker-mate probe, or when
// testMateInOne is set and White mates in one. At the limit 6 a mate in two
// found first ends the search with 0. Keeps the context's nesting count and
// the board of the outermost run.
int SearchShortMateIteratively(TChessboard* board, std::uint16_t firstPlyLimit, std::uint16_t lastPlyLimit,
                               bool testMateInOne);
