#include "search/predicate_services.h"

#include "board/make_black_move.h"
#include "predicates/side_move_lists.h"

// TODO(position predicates)
int CountOtherMobileBlackPawns(const TChessboard* /*board*/, int /*square*/) { return 0; }

// TODO(position predicates)
int DropRepliesLosingToShortMate(TChessboard* board, TMove* replies, int count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* after = CopyIntoChildSlot(board);
    if (after == nullptr) break;
    TMove reply = replies[i];
    if (MakeBlackMove(after, reply, false) == MAKE_MOVE_REFUSED) continue;
    replies[kept++] = replies[i];
  }
  return kept;
}

// TODO(position predicates)
bool FindShortMateOrMateAfterCapture(TChessboard* /*board*/, TMove /*reply*/, std::uint8_t* /*scratch*/,
                                     const std::uint8_t* /*tracked*/) {
  return false;
}
