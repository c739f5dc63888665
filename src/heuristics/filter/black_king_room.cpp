/*
 * Plays the move on a local copy, emptying the target square before the mover leaves its own, and
 * measures the king's spread there.
 */
#include "heuristics/filter/black_king_room.h"

#include "board/board_summary.h"
#include "heuristics/filter/black_king_reach_spread.h"

int MeasureBlackKingRoomAfterMove(TChessboard* board, int from, int to) {
  TChessboard after = *board;
  const TFigureCode mover = after.m_ucSquares[from];
  LiftFigureFromSquare(&after, to);
  LiftFigureFromSquare(&after, from);
  PutFigure(&after, to, mover);
  return CountDistinctFilesOrRanksOfList(&after);
}
