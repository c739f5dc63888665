#pragma once
// The moves of a man that steps (king, knight): one step of each of its
// kind in the order of the table, onto the squares the filter accepts.

#include "board/chessboard.h"
#include "board/directions.h"
#include "board/figure_codes.h"
#include "board/move.h"
#include "board/move_list_writer.h"

// accept(file, rank, code) of the target square; the count written.
template <const auto& Steps, typename Accept>
int AppendStepMoves(const TChessboard* board, int file, int rank, TMove* out, Accept accept) {
  int n = 0;
  const int from = SquareAt(file, rank);
  for (const TStep& step : Steps) {
    const int f = file + step.df, r = rank + step.dr;
    if (!OnBoard(f, r)) continue;
    const int to = SquareAt(f, r);
    if (accept(f, r, board->m_ucSquares[to])) WriteGeneratedMove(out, n, from, to);
  }
  return n;
}
