#pragma once
// Is the man that has just moved en prise, can Black win the White man
// that has just moved, and which White man takes on a square most cheaply.
// All only read the board.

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

// After a White move that took nothing (a pass counts as taking nothing):
// Black can win the man it placed. En passant wins a pawn that has just made
// its double step when no White pawn covers the square passed and either
// White does not guard that square or Black pawns stand on both sides of the
// pawn. Otherwise the man
// must be next to the Black king or attacked by another Black man; with an
// unpinned White defender Black wins it only with two attackers or more, the
// White king not beside it, and the defender worth at least the cheapest
// direct Black attacker; without one, beside the White king only with two
// attackers. False without a parent board.
bool CanBlackWinLastMovedWhiteMan(const TChessboard* board);

// Code of the cheapest unpinned White man (king excluded) that can capture on
// the square, the first one on a tie; 0 when none.
TFigureCode CheapestWhiteAttackerCode(const TChessboard* board, int file, int rank);
