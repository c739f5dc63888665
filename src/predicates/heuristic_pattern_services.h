#pragma once
// Move generators, goal searches and pattern tests of neighbouring modules
// that the board predicates ask.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// TODO(special-heuristic choice): built from its short contract, because no
// fuller rule for it exists: the moves
// of the man on the square for the side to move (by the plies' parity).
std::uint8_t GenerateMovesOfFigureOnSquare(const TChessboard* board, int square, int flag, TMove* out);

// The goal searches. The goal position and its tests come with the filter
// that marks the goal square (heuristics/filter/white_candidate_filter.h);
// until it lands no goal is ever set, and these never reach one.
inline bool CanReachGoalWithinMoves(TChessboard* /*board*/, int /*moves*/) { return false; }
inline bool CanReachGoalWithinMovesVariant(TChessboard* /*board*/, int /*moves*/) { return false; }
inline bool CanReachGoalWithinFourMoves(TChessboard* /*board*/, int /*moves*/) { return false; }
