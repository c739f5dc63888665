#pragma once
// Small board tests of the kept-figure check: men around the Black king,
// White's heavy pieces bearing on a square or on the king's zone, where a
// man stood at the root of the line, and whether a Black move was Black's
// only one. They read the board only.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

namespace reply_checks {

// A White rook or queen shares exactly one of the square's file and rank,
// with at most one man between them.
bool IsSquareXRayedByWhiteRookOrQueen(const TChessboard* board, int file, int rank);

// Black bishops, rooks, queens, knights and capture-only pawns within king
// distance 2 of the Black king; the man on `square` only when White does
// not attack it (255: no exception).
std::uint8_t CountBlackPiecesNearBlackKing(const TChessboard* board, int square);

// White queens (the listed one with valid piece lists) that are near the
// Black king or reach its zone along a free line.
std::uint8_t CountWhiteQueensReachingBlackKingZone(const TChessboard* board);

// The kept figures on rooks or queens now, and those a single-figure trial
// set aside.
std::uint8_t CountListedBlackRooksAndQueens(const TChessboard* board);

// Distinct White men (unpinned, no king) that attack a square next to the
// Black king.
std::uint8_t CountWhiteMenHittingBlackKingZone(const TChessboard* board);

// The square the man on `square` stood on at the root of the line.
int RootSquareOfPiece(const TChessboard* board, int square);

// Black to move, not in check: no legal Black move other than `move`
// (Black's rook, bishop and queen moves onto empty squares not looked for).
bool IsOnlyBlackMove(TChessboard* board, TMove move);

}  // namespace reply_checks
