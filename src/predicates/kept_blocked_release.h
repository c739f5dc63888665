#pragma once
// Would a move about to be made release a figure of the kept-blocked list?
// The board is looked at before the move and not changed.

#include <cstdint>

#include "board/chessboard.h"

inline constexpr std::uint8_t RELEASE_NONE = 0;     // no listed figure affected
inline constexpr std::uint8_t RELEASE_BLOCKED = 1;  // a square next to it empties, but beyond is edge or Black
inline constexpr std::uint8_t RELEASE_FREE = 2;     // a listed figure gets a free line or square

// Grades the move from `from` to `to` by the squares it vacates next to (or
// two squares from) a listed figure that is not yet free anyway.
std::uint8_t DoesMoveUnblockListedFigure(const TChessboard* board, int from, int to);
