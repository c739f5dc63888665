#pragma once
// The men the problem's sort indications name (the sea snake's guard
// duties): where they stand on a board of the line.

#include <cstdint>

#include "board/chessboard.h"

// The square the man named by its square stands on now, NO_SQUARE when it
// was taken: traced from the position after the line's first move while the
// problem holds first moves after which the sea snake applies (the names
// were taken there), else from the root.
std::uint8_t CurrentSquareOfIndicatedMan(const TChessboard* board, int named);

// The man on the square is one of the White men the sort indications name.
bool IsIndicatedManOn(const TChessboard* board, int square);
