#pragma once
// Static questions about the kings' surroundings that the choice of special
// heuristics asks of a start position: pawns and free squares around the
// kings, rooks near them, a White heavy piece's way to the Black king, and
// two patterns that wedge the Black king in. Boxes are clipped to the board.
// All of them only read the board.

#include <cstdint>

#include "board/chessboard.h"

// White pawns 0x42 on files BKf-2..BKf+2 and ranks BKr-2 (BKr-3 with the
// Black king on rank index 4), not below 1, up to BKr+1, not above 6.
int CountWhitePawnsBelowBlackKing(const TChessboard* board);

// Black pawns 0x82 on the files and ranks within two of the Black king.
int CountBlackPawnsNearBlackKing(const TChessboard* board);

// Black pawns 0x82 on the squares within one of the Black king.
int CountBlackPawnsAroundBlackKing(const TChessboard* board);

// Squares of the ring at king distance 2 from the Black king that hold no
// Black man and that White does not attack.
int CountFreeSquaresTwoFromBlackKing(const TChessboard* board);

// White pawns on rank index 6 that can move (push onto an empty square, or
// capture a Black man diagonally in front); 0 without White pawns.
int CountWhitePawnsReadyToPromote(const TChessboard* board);

// Distinct Black rooks 0x88 among the Black attackers (unpinned, x-rays
// included) of the eight squares around the White king.
int CountBlackRooksAroundWhiteKing(const TChessboard* board);

// Neighbours of the Black king from which the first man met east, west,
// north or south is a White rook 0x48.
int CountRookSightedKingNeighbours(const TChessboard* board);

// A White rook or queen is near the Black king or has an open way to it.
bool CanWhiteHeavyPieceReachBlackKing(const TChessboard* board);

// 1 when the Black king is wedged in by White pawns and king (pawn wedge) or
// by a safe White bishop with its king next to it (bishop wedge); else 0.
std::uint8_t IsBlackKingWedgedIn(TChessboard* board);
