#pragma once
// Whether the forced-mate search runs its whole relaxation cycle twice.

#include "board/chessboard.h"

// After SH_FINDFORCEDMATE has been chosen: may set m_bForcedMateCycleTwice
// and the second cycle's relax count (copied from the first, raised to 3 in
// one edge case), recomputing the heuristics key when it does.
void DecideForcedMateCycleTwice(TChessboard* board);

// The White man on the square has a legal move.
bool CanWhiteFigureMoveLegally(TChessboard* board, int square);
