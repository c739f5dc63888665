/*
 * Proves a forced mate with two functions that call each other: one needs a single White move that
 * works, the other needs every Black reply to lose, and each passes on one ply fewer.
 */
#include "search/pawn_advance_mate_search.h"

#include <algorithm>

#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "predicates/side_move_lists.h"
#include "search/mate_in_one.h"

namespace {

bool EveryReplyLoses(TChessboard* board, int plies);

bool MatesWithin(TChessboard* board, int plies) {
  if (plies < 1) return false;
  if (IsWhiteMateInOne(board)) return true;
  // A longer mate takes a White move, a reply and the mating move. Starting from 5 plies, White's
  // turns have 5, 3 and 1 left.
  if (plies < 3) return false;
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  std::stable_partition(moves, moves + n, [&](const TMove& m) {
    return board->m_ucSquares[m.m_ucFrom] == WHITE_PAWN && FileOf(m.m_ucFrom) == FileOf(m.m_ucTo);
  });
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (child == nullptr) return false;
    TMove move = moves[i];
    if (MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) continue;
    if (EveryReplyLoses(child, plies - 1)) return true;
  }
  return false;
}

bool EveryReplyLoses(TChessboard* board, int plies) {
  return EveryBlackReplyPasses(board, [plies](TChessboard* child) { return MatesWithin(child, plies - 1); });
}

}  // namespace

bool FindMateByPawnAdvances(TChessboard* board, int plies) { return MatesWithin(board, plies); }
