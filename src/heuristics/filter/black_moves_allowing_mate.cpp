#include "heuristics/filter/black_moves_allowing_mate.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "predicates/capture_safety.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

std::uint8_t CountBlackMovesAllowingMate(TChessboard* board) {
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  std::uint8_t count = 0;
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    if (MakeBlackMove(child, replies[i], false) != MAKE_MOVE_MADE) continue;
    // The free capture is the cheaper question; the mate in one overwrites
    // the child's own child slot only.
    if (IsLastMovedFigureCapturableForFree(child) || IsWhiteMateInOne(child)) ++count;
  }
  return count;
}
