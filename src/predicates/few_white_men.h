#pragma once
// White's attacking force is small: one bishop, rook, queen or knight; two
// without a queen or rook, or two with one against at least four Black
// pieces (a second Black rook or queen counting one more); or, under
// SH_KEEPKINGONTHEEDGE, Black has a piece and three pawns on its second and
// third ranks. The pawn-run tests then look at every White attacker of a
// square, and the scorer weighs running Black pawns differently.

#include "board/chessboard.h"

bool IsFewWhiteMenPosition(const TChessboard* board);
