#pragma once
// FindSingleBlackDefence with the caller's test of what refutes a reply.

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"

// Black to move: DEFENCE_SINGLE when exactly one legal reply, made on the
// child slot, is not refuted(child), written to *out; DEFENCE_NONE when each
// is (or Black is mated), else DEFENCE_NONE_OR_SEVERAL (two or more, a
// doubtful reply, stalemate). *out holds the last defence met whatever the
// result; with no ply left no reply is made.
template <class TRefuted>
std::uint8_t FindSingleBlackDefenceBy(TChessboard* board, TMove* out, TRefuted refuted) {
  TMove replies[MAX_MOVES];
  const int count = ListBlackRepliesOfSide(board, replies);
  int defences = 0;
  bool legal = false;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove reply = replies[i];
    const std::uint8_t result = MakeBlackMove(child, reply, false);
    if (result == MAKE_MOVE_REFUSED) continue;
    if (result == MAKE_MOVE_DOUBTFUL) return DEFENCE_NONE_OR_SEVERAL;
    legal = true;
    if (refuted(child)) continue;
    *out = replies[i];
    if (++defences == 2) return DEFENCE_NONE_OR_SEVERAL;
  }
  if (defences == 1) return DEFENCE_SINGLE;
  return board->m_cBlackKingChecker != CHECKER_NONE || legal ? DEFENCE_NONE : DEFENCE_NONE_OR_SEVERAL;
}
