#pragma once
// Taking squares out of the kept-blocked list.

#include <cstdint>

#include "board/chessboard.h"

// With SH_DONTLETFIGUREUNBLOCK on: removes every entry of the kept-blocked
// list whose square is one of the pair (null: the first two bytes of the
// context's tracked piece when SH_SEASNAKE is on, else nothing), from the
// context's listed and root squares and the board's squares alike; an empty
// list switches SH_DONTLETFIGUREUNBLOCK off. The key is not recomputed.
void RemoveKeptBlockedSquaresPair(TChessboard* board, const std::uint8_t* pair);
