#pragma once
// The Black material free to move.

#include <cstdint>

#include "board/chessboard.h"

// Every Black pawn 1; every other Black man but the king its value, unless a
// pin freezes it or its own men box it in (the capture-only pawn counts as
// boxed in).
std::uint16_t SumSafeBlackMaterial(const TChessboard* board);
