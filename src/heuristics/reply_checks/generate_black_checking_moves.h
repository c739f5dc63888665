#pragma once
// TODO(Black-reply scorer): its predicates generate Black's checking moves;
// until they meet these checks, none is generated here (the checks then
// count on no Black check, which keeps more replies unjudged).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Black to move: the moves that check the White king; out has room for
// MAX_MOVES. Returns the count.
std::uint8_t GenerateBlackCheckingMoves(TChessboard* board, TMove* out);
