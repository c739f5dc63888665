#pragma once
// A small material search of White's candidate generation: can White win a
// given amount of material by force within a few plies, Black left without
// a figure? Moves are made on the board's child slots; the board is left
// unchanged.

#include "board/chessboard.h"

// White to move (odd plies): some White move (the evasions in check) gains,
// with gainSoFar, at least target (what it takes plus its promotion less
// one) and keeps target after Black's best capture or promotion, Black
// having no figure left; otherwise, with more than one ply left, the search
// goes on. Black to move (even plies): every reply keeps the answer true,
// its capture or promotion taken off the gain; a doubtful reply ends it
// false, and with no reply the answer is whether Black is in check.
bool CanWhiteGainMaterialWithin(TChessboard* board, int plies, int target, int gainSoFar);
