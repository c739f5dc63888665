#pragma once
// The squares a knight, bishop, rook or queen could take first: a knight's
// jumps, a line figure's squares next to it along its lines.

#include "board/chessboard.h"
#include "board/knight_tables.h"

// True when test(file, rank) holds for one such square on the board of the
// figure `code` (of either colour) on the square; false for any other man.
// The squares are tried in no order the caller may rely on.
template <class TTest>
bool AnyFirstStepOfFigure(TFigureCode code, int square, TTest test) {
  if (KindOf(code) == KIND_KNIGHT) {
    const int cls = KnightMoveClassBySquare[square];
    for (int i = 0; i < KnightMoveCountByClass[cls]; ++i) {
      const int t = square + KnightMoveOffsetsByClass[cls][i];
      if (test(FileOf(t), RankOf(t))) return true;
    }
    return false;
  }
  if (KindOf(code) != KIND_BISHOP && KindOf(code) != KIND_ROOK && KindOf(code) != KIND_QUEEN) return false;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (df == 0 && dr == 0) continue;
      const bool diagonal = df != 0 && dr != 0;
      if ((code & (diagonal ? KIND_BISHOP : KIND_ROOK)) == 0) continue;
      const int f = FileOf(square) + df, r = RankOf(square) + dr;
      if (OnBoard(f, r) && test(f, r)) return true;
    }
  return false;
}
