#pragma once
// The shortest number of White moves to a goal position the filter marked
// (the context's m_cGoalSquare; negative: none).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// 1..7, or 0 when no goal is set or none is reached; the first move of the
// line found (m_GoalFirstMove) is written to *out.
std::uint8_t FindShortestGoalDepth(TChessboard* board, TMove* out);
// The same with the variant goal search.
std::uint8_t FindShortestGoalDepthVariant(TChessboard* board, TMove* out);
// 1..3 with the plain search, 4 with the four-move search; 0 none.
std::uint8_t FindShortestGoalDepthMixed(TChessboard* board, TMove* out);
