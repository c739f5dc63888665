#pragma once
// The one-move evaluation of White's candidate filter that the material
// tests ask.
//
// TODO(White candidate filter): built from the short contract the callers
// rely on; the module's own version replaces it.

#include <cstdint>

#include "board/chessboard.h"

// White to move: 1 when, after the White move from -> to, Black can win a
// White queen, rook, bishop or knight (or the move cannot be tried), else 0.
std::uint8_t DoesMoveLeaveWhiteFigureEnPrise(TChessboard* board, int fromSquare, int toSquare);
