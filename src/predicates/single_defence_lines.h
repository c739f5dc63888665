#pragma once
// Lines in which each White move leaves Black a single defence against mate
// in one: the move made, the defence made after it, and the line goes on.

#include "board/chessboard.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/side_move_lists.h"

// White to move: some move of the list (those skip(move) names passed over
// unmade) after which every Black reply allows mate in one, or exactly one
// does not, takes no man on the move's square, and leadsOn(board after it)
// holds. Made on the child slots; false when no ply is left for a move.
template <class TSkip, class TLeadsOn>
bool SomeWhiteMoveLeavesSingleDefence(TChessboard* board, const TMove* moves, int n, TSkip skip, TLeadsOn leadsOn) {
  for (int i = 0; i < n; ++i) {
    if (skip(moves[i])) continue;
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    TMove defence{};
    const std::uint8_t answer = FindSingleBlackDefenceMateInOne(child, &defence);
    if (answer == SINGLE_DEFENCE_ALL_LOSE) return true;
    if (answer != SINGLE_DEFENCE_FOUND || defence.m_ucTo == move.m_ucTo) continue;
    TChessboard* after = CopyIntoChildSlot(child);
    if (after == nullptr || MakeBlackMove(after, defence, false) != MAKE_MOVE_MADE) continue;
    if (leadsOn(after)) return true;
  }
  return false;
}
