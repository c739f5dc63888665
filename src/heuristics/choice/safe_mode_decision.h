#pragma once
// Whether a problem is solved in safe mode (the quick mode's register
// shortcuts not used): the root recognises position types where the quick
// mode is known to miss solutions. On one path the decision instead keeps a
// further Black man blocked and holds the Black king strictly to the edge.
// The board is as it was on return (its SH_ word and kept-blocked list
// aside, which that path may extend).

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/relaxation/heuristic_trials.h"

// force: the analysis of White's root moves found a move of the sea-snake
// kind (0 when it did not run). hints: the choice's work set, or null.
// True exactly when it set the safe mode.
bool SetSafeModeIfNeeded(TChessboard* board, std::uint8_t force, THeuristicTrialCache* hints);

// White with a single man besides the king, and none of the heuristics of
// reduction to the global register, single-queen mate or kept-blocked
// figures: safe mode. True when it set it.
bool SetSafeModeForSingleWhiteMan(TChessboard* board);
