#pragma once
// The square colours of the White bishops.

#include "board/chessboard.h"

// White has at least two bishops and two of them stand on squares of
// different colours.
bool HasWhiteBishopsOfBothColours(const TChessboard* board);
