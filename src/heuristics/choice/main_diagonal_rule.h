#pragma once
// SH_DONTLEAVEMAINDIAGONAL: the one mobile Black man, a bishop or queen on a
// long diagonal with its king in that diagonal's corner, that White may not
// take without stalemating Black, is kept on the diagonal.

#include <cstdint>

#include "board/chessboard.h"

// Sets the bit, its square and the safe mode when the pattern holds.
// Returns the square of the one mobile Black man the rule met, the king
// counted among the men (255 none, or more than one).
std::uint8_t ChooseMainDiagonalRule(TChessboard* board, int mobileBlackFigures);
