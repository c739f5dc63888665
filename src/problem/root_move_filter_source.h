#pragma once
// An outside source that may rule out root moves before the search (the
// online tablebase of a run). The problem carries one for the length of a
// run; the root's preparation asks it once per root.

#include "board/chessboard.h"
#include "board/move.h"

class TRootMoveFilterSource {
 public:
  // White to move on the board: removes (order kept) the moves the source
  // shows cannot mate and returns the new count.
  virtual int FilterRootMoves(const TChessboard* board, TMove* moves, int count) const = 0;

 protected:
  TRootMoveFilterSource() = default;
  TRootMoveFilterSource(const TRootMoveFilterSource&) = default;
  TRootMoveFilterSource& operator=(const TRootMoveFilterSource&) = default;
  ~TRootMoveFilterSource() = default;
};
