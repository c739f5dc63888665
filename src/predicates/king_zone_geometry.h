#pragma once
// Small geometric tests about the Black king's surroundings: pawns beside
// it, advanced Black pawns, White knights and figures that reach the squares
// around it. Read only.

#include <cstdint>

#include "board/chessboard.h"

// True when a White pawn stands on one of the eight squares around the Black
// king.
bool IsWhitePawnNextToBlackKing(const TChessboard* board);

// Black pawns 0x82 on rank index 1, or on rank indices 1 and 2 when
// secondRankToo is set.
std::uint8_t CountAdvancedBlackPawns(const TChessboard* board, bool secondRankToo);

// True when every White knight of the piece lists (at most two) is within
// three king steps of the Black king and has an approach square next to the
// king that it alone of the White men attacks.
bool AreWhiteKnightsNearBlackKing(const TChessboard* board);

// True when the White figure on the square reaches the squares around the
// Black king: by distance, or along a free file, rank or diagonal toward
// the king (by its kind; a knight within a knight's reach of the zone).
bool DoesFigureReachBlackKingZone(const TChessboard* board, int square);
