#pragma once
// The precalculated no-move data asked about a board after White's
// candidate (Black to move): the longest mate the data promise against
// Black's replies once one White rook and every Black pawn are lifted.

#include <cstdint>

#include "board/chessboard.h"

// The largest stored mate length (plies, at least 1) over the replies
// looked up, or 0 when the data cannot vouch for every reply. The board
// must have its search context (its child slot is used); it is changed
// while the probe runs and restored byte for byte before it returns.
std::uint16_t ProbeNoMovePrecalc(TChessboard* board);

// A passed White pawn stands below the square on its file, met before any
// Black pawn (the walk stops at the second rank).
bool HasWhitePassedPawnBelowSquare(const TChessboard* board, int square);
