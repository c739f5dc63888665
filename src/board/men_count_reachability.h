#pragma once
// Whether a legal game can leave the men of a position on the board: no side
// has more than 8 pawns or 16 men, and the men beyond the initial set (a
// second queen, a third rook, bishop or knight) are no more than the pawns
// the side is missing, since each came from a promotion.

#include <cstdint>

// The squares' men, counted per side; kings count as men.
bool IsMenCountReachable(const std::uint8_t (&squares)[64]);
