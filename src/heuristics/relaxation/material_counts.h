#pragma once
// Counts of Black men that the forced-mate choice weighs.

#include <cstdint>

#include "board/chessboard.h"

// Black queens, rooks, bishops and knights not locked by the figures not to
// unblock (byte arithmetic).
std::uint8_t CountFreeBlackFigures(const TChessboard* board);

// Black pawns on rank indices 1 to lastRank, all files.
std::uint8_t CountBlackPawnsUpToRank(const TChessboard* board, int lastRank);

// Under SH_DONTLETFIGUREUNBLOCK: the value of the kept-blocked Black men
// next to the square (or on it) that attack it; 0 otherwise.
std::uint8_t SumValueOfBlockedFiguresGuardingSquare(const TChessboard* board, int square);
