#pragma once
// The per-move tests of the special heuristics that a search applies to a
// White move right after making it, before it looks at Black's replies. A
// move that fails is counted doubtful without a search.

#include <cstdint>

#include "board/chessboard.h"

// The mark set on the child for SH_DONTLOSEANYFIGURES (second flag word).
inline constexpr std::uint16_t SF_WHITE_FIGURE_LOST_MARK = 0x2000;

// The SH_ bits whose tests a search node runs here in the pass with
// special heuristics (the light search runs them always).
inline constexpr std::uint32_t PRESEARCH_TEST_BITS = 0x20808A6;

// The child after White's move (Black to move, its parent the position
// White moved from): true when the move is to be counted doubtful. May
// clear SH_SWEEPINGWHITEROOK in the child's SH word (the heuristics key is
// not recomputed) and may set SF_WHITE_FIGURE_LOST_MARK; nothing else
// changes.
bool IsWhiteMoveDoubtfulBeforeSearch(TChessboard* child);
