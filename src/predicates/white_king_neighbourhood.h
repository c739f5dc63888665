#pragma once
// The White king's surroundings on the board after a Black reply: does the
// man that moved bear on the king's zone, how many free squares the king
// keeps, and does it stand beside a file high on the board. Pure reads.

#include <cstdint>

#include "board/chessboard.h"

// The White king stands one file from the given file: on rank index 6 when
// rank is 5, on rank index 6 or 7 when rank is 6 or 7; false below rank 5.
bool IsWhiteKingBesideFileOnUpperRanks(const TChessboard* board, int file, int rank);

// The Black man on (file, rank) bears on the White king's zone by its kind:
// the Black king two squares away, a pawn up to two ranks above it within
// two files, a knight in the 7 by 7 block without its corners, a rook or
// queen whose file or rank walk reaches the king's band, a bishop or queen
// whose diagonal walk reaches the zone. A blocked pawn bears on nothing.
bool IsBlackPieceNearWhiteKing(const TChessboard* board, int file, int rank);

// Squares next to the White king (the king staying on its square) that hold
// no White man and Black does not attack: 0 to 8.
std::uint8_t CountWhiteKingFreeNeighbourSquares(const TChessboard* board);

// Some square next to the White king passes that test.
bool WhiteKingHasFreeNeighbourSquare(const TChessboard* board);

// A square next to the White king that White does not attack. White's own
// king covers every square beside it, so the answer is always false: the
// edge-king net rule that asks it always goes on to its further tests.
bool HasWhiteKingSquareNotCoveredByWhite(const TChessboard* board);
