#pragma once
// The sweeping-rook pattern of SH_SWEEPINGWHITEROOK: the White king can walk
// to the Black king while Black's heavy piece is tied down, Black has no
// check and White keeps a check at hand; and the short forcing search that
// asks whether White can bring such a position about, each White move
// answered by Black's single defence. The heuristic choice, the candidate
// filter and the heuristics dialog ask them.

#include <cstdint>

#include "board/chessboard.h"

// With requireKeptFigures the board must carry SH_DONTLETFIGUREUNBLOCK.
// White to move. The board is left as it was.
bool IsSweepingWhiteRookPosition(TChessboard* board, bool requireKeptFigures);

// White to move. depth 1 from the choice and the filter (White's checks,
// the single defence of a hemmed king), 4 from the dialog (the sweeping
// candidates, the single defence within five plies).
bool CanForceSweepingRookPosition(TChessboard* board, std::uint8_t depth);
