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

// The White king moved onto a square for a test (squares and king file and
// rank only) and put back when the test ends.
class TWhiteKingOnSquare {
 public:
  TWhiteKingOnSquare(TChessboard* b, int s);
  ~TWhiteKingOnSquare();
  TWhiteKingOnSquare(const TWhiteKingOnSquare&) = delete;
  TWhiteKingOnSquare& operator=(const TWhiteKingOnSquare&) = delete;

 private:
  TChessboard* m_pBoard;
  int m_iFrom, m_iTo;
  TFigureCode m_Saved;
  std::int8_t m_cFile, m_cRank;
};

// With the White king on s, some Black pawn of the second or third rank
// gets through.
bool IsWhiteKingSquareLostToBlackPawn(TChessboard* board, int s);

// The White figure on (file, rank) guards a square next to the Black king
// (a knight within reach, a slider by an open line).
bool DoesWhiteFigureGuardBlackKingZone(const TChessboard* board, int file, int rank);
