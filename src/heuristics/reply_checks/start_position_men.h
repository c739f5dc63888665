#pragma once
// The men of the problem's start position that the blocks weigh the line
// against: men other than pawns (the kings included) and pawns of each
// side, and Black's queens.

#include "board/chessboard.h"

namespace reply_checks {

struct TStartMen {
  int m_iWhiteMen;
  int m_iBlackMen;
  int m_iWhitePawns;
  int m_iBlackPawns;
  int m_iBlackQueens;
};

// The problem's counts; a board without a problem counts the root board of
// its line.
TStartMen StartMenOf(const TChessboard* board);

}  // namespace reply_checks
