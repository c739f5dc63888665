#pragma once
// Checks on the kept-blocked list of SH_DONTLETFIGUREUNBLOCK: how many listed
// Black figures of a kind still pass their kind's boxing test, and whether
// every listed figure is still boxed in after a White move next to one.

#include <cstdint>

#include "board/chessboard.h"

// At the root of the line, or when none of the kind was listed, the count
// stored when the list was set up; otherwise the listed figures of the kind
// still on the board whose kind's test holds on their current square.
std::uint8_t CountUnblockedMarkedBlackQueens(TChessboard* board);
std::uint8_t CountUnblockedMarkedBlackRooks(TChessboard* board);
std::uint8_t CountUnblockedMarkedBlackBishops(TChessboard* board);
std::uint8_t CountUnblockedMarkedBlackKnights(TChessboard* board);

// After a White move landing next to a listed figure that could take there:
// true when every listed figure is still on its listed square and walled in
// by Black men (or the edge). Refreshes the board's m_ucKeptBlockedSquares
// up to the first figure that moved. False when the move lands next to no
// such figure.
bool AreMarkedBlackFiguresStillBlocked(TChessboard* board);
