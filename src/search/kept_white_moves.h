#pragma once
// White's moves kept by a test of the position each leaves.

#include <cstdint>

#include "board/chessboard.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "predicates/side_move_lists.h"

// White to move: the moves of ListWhiteMovesOfSide, each made on the child
// slot (a refused one passed over), whose child passes test(child), written
// to out in order: as listed, or with AsMade as the make-move marked them.
// No ply left for a move ends the list there. The count.
template <bool AsMade, class TTest>
std::uint8_t KeepWhiteMovesPassing(TChessboard* board, TMove* out, TTest test) {
  TMove moves[MAX_MOVES];
  const int count = ListWhiteMovesOfSide(board, moves);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) break;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (test(child)) out[kept++] = AsMade ? move : moves[i];
  }
  return static_cast<std::uint8_t>(kept);
}
