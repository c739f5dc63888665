#pragma once
// The single-defence count with the caller's own refutation test.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"
#include "predicates/single_defences.h"

// Black to move: as FindSingleBlackDefence, a reply being a defence when
// refuted(child) is false. DEFENCE_SINGLE with the defence in *out,
// DEFENCE_NONE when every legal reply is refuted (or Black is mated), else
// DEFENCE_NONE_OR_SEVERAL: two defences, a doubtful reply, stalemate, or no
// ply left to make a reply on. *out is written only by a defence met.
template <class TRefuted>
std::uint8_t FindSingleBlackDefenceBy(TChessboard* board, TMove* out, TRefuted refuted) {
  const bool inCheck = board->m_cBlackKingChecker != CHECKER_NONE;
  if (board->m_usPliesLeft == 0) return inCheck ? DEFENCE_NONE : DEFENCE_NONE_OR_SEVERAL;
  TMove replies[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, replies);
  int defences = 0;
  const bool fewerThanTwo = EveryListedBlackReplyPasses(board, replies, n, [&](TChessboard* child, TMove reply) {
    if (refuted(child)) return true;
    *out = reply;
    return ++defences < 2;
  });
  if (!fewerThanTwo) return DEFENCE_NONE_OR_SEVERAL;
  return defences == 1 ? DEFENCE_SINGLE : DEFENCE_NONE;
}
