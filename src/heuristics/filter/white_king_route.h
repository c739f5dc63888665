#pragma once
// The White king's walk to the Black king (SH_AREKINGSNEAR with
// SH_ONECOLORPLAYPOSSIBLE): the map of squares the king may use, and its
// route's first step and length.

#include <cstdint>

#include "board/chessboard.h"

struct TKingRouteAnswer {
  std::uint8_t m_ucFirstStep = 255;  // 255: no route
  std::uint8_t m_ucMoves = 255;      // king moves of the route, 255 none
};

TKingRouteAnswer FindWhiteKingRouteToBlackKing(TChessboard* board);

// With the White king on s, some Black pawn of the second or third rank
// gets through.
bool IsWhiteKingSquareLostToBlackPawn(TChessboard* board, int s);

// The White figure on (file, rank) guards a square next to the Black king
// (a knight within reach, a slider by an open line).
bool DoesWhiteFigureGuardBlackKingZone(const TChessboard* board, int file, int rank);
