#pragma once
// A search the capture-mate search asks that White's candidate generation
// does not hold yet.

#include "board/chessboard.h"

namespace sea_snake {

// White to move, 3 or 5 plies: a mate whose second White move is a check,
// a capture or a queen promotion that keeps a threat.
// TODO(two-move mate searches): not built; no mate is shown (false).
inline bool SearchMateAfterWhiteCaptures(TChessboard* /*board*/) { return false; }

}  // namespace sea_snake
