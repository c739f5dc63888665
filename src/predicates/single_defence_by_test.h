#pragma once
// FindSingleBlackDefence with the caller's test of what refutes a reply.

#include <cstdint>

#include "board/chessboard.h"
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
  return ClassifyListedBlackDefences(board, replies, count, out, [&](TChessboard* child) { return !refuted(child); });
}
