#pragma once
// How far a slider of one colour reaches from a square along given rays.

#include <cstdint>

#include "board/chessboard.h"
#include "board/directions.h"

// The squares a slider of the colour on the square could move to along the
// rays (any order: only the count is returned): the empty ones, and the
// first man of each ray when he is of the other colour. The square itself
// is not looked at.
template <bool White, int N>
std::uint8_t CountSliderReach(const TChessboard* board, int square, const TStep (&steps)[N]) {
  int n = 0;
  for (const TStep& step : steps)
    for (int f = FileOf(square) + step.df, r = RankOf(square) + step.dr; OnBoard(f, r); f += step.df, r += step.dr) {
      const TFigureCode man = board->m_ucSquares[SquareAt(f, r)];
      if (man == EMPTY) {
        ++n;
        continue;
      }
      if (White ? !IsWhite(man) : !IsBlack(man)) ++n;
      break;
    }
  return static_cast<std::uint8_t>(n);
}
