#pragma once
// Can a White man bring the Black king under fire next move: by a check of
// its own, or as the rear man of a battery whose front man can step aside?

#include "board/chessboard.h"

// True when the White man on the square can give check (the trial of
// CanFigureGiveCheck), or is a line piece aimed at the Black king with a
// single White man between that can leave the line. With Black to move the
// question is asked after a Black pass (false when Black is in check).
bool CanFigureGiveCheckOrUnmaskBattery(TChessboard* board, int square);

// True when the White man on the square has a move the pin rule allows (only
// the neighbouring square of each direction is looked at; a king needs an
// unattacked neighbour without a White man). False for any other code.
bool CanWhiteFigureMove(TChessboard* board, int square);
