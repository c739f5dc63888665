#pragma once
// Whether one White man can, with a single legal move, come to bear on a
// square next to the Black king: by its own move, by castling, or by
// stepping off a line that a White slider behind it then opens.

#include "board/chessboard.h"

bool CanWhiteManJoinAttackOnBlackKingZone(TChessboard* board, int square);
