#pragma once
// Is the man that has just moved en prise, and which White man takes
// on a square most cheaply. Both only read the board.

#include "board/chessboard.h"
#include "board/figure_codes.h"

// After a Black move: true when the mover (not the king, and not after taking
// a man worth at least as much) is attacked by a cheaper White man, or by
// more White men than Black defends it with and the exchange loses it.
bool IsMovedFigureEnPrise(const TChessboard* board);

// After a White move (Black to move): true when Black wins the White man
// that has just moved (not the king, and not after taking a man worth more):
// a cheaper Black man attacks it, or Black's attackers outnumber its
// defenders and the exchange loses it.
bool IsLastMovedWhitePieceEnPrise(const TChessboard* board);

// Code of the cheapest unpinned White man (king excluded) that can capture on
// the square, the first one on a tie; 0 when none.
TFigureCode CheapestWhiteAttackerCode(const TChessboard* board, int file, int rank);
