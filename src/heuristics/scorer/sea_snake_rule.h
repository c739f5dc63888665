#pragma once
// The scorers' SH_SEASNAKE rule: what a reply is worth to the primary score
// part while the tracked Black man swings between its two squares.

#include <cstdint>

#include "board/chessboard.h"

// node: before the reply; child: after it. The child is as it was after
// the call (the square-probe map may use its slot).
std::int16_t SeaSnakePrimaryDelta(TChessboard* node, TChessboard* child, int from, int to, std::uint8_t capturedKind);
