#pragma once
// Can White keep the Black king on the edge: every attempt of the king to
// step inside is met by a check that drives it back, a mate, a forced
// promotion or the win of a Black figure with the queen? Depth a bounds the
// check-and-evasion steps; with the distance flag the kings must stay close.

#include "board/chessboard.h"

bool CanWhiteKeepBlackKingOnEdge(TChessboard* board, int depth, bool distance);
bool CanWhiteKeepBlackKingOnEdgeAfterCheck(TChessboard* board, int depth, bool distance);
