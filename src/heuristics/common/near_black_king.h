#pragma once
// Whether a White man stands close enough to the Black king to take part in
// the attack, by its kind's reach.

#include "board/chessboard.h"

bool IsWhiteManNearBlackKing(const TChessboard* board, int file, int rank);
