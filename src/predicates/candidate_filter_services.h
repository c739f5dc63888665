#pragma once
// The one-move evaluation of White's candidate filter that the material
// tests ask.
//
// Built from the short contract the callers rely on; the filter's own
// version replaces it (heuristics/filter/white_candidate_filter.h).

#include <cstdint>

#include "board/chessboard.h"

// White to move: 1 when, after the White move from -> to, Black can win a
// White queen, rook, bishop or knight (or the move cannot be tried), else 0.
std::uint8_t DoesMoveLeaveWhiteFigureEnPrise(TChessboard* board, int fromSquare, int toSquare);
