/*
 * Plays the legal Black replies one by one on a child board and asks whether White then has a mate
 * in one. The loop ends once a second holding reply turns up, since only a count of exactly one is
 * a result.
 */
#include "heuristics/choice/hemmed_king_defence.h"

#include "board/evasions.h"
#include "board/figure_codes.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/search_hooks.h"
#include "predicates/side_move_lists.h"

namespace {

// Out of check, a reply that takes the checker or moves the king holds
// without a search.
bool HoldsAtOnce(const TChessboard* board, TMove move) {
  if (board->m_cBlackKingChecker == CHECKER_NONE) return false;
  return move.m_ucFrom == board->BlackKingSquare() || move.m_ucTo == board->m_cBlackKingChecker;
}

}  // namespace

bool FindSingleBlackDefenceOfHemmedKing(TChessboard* board, TMove* out) {
  if (CountBlackKingFlightSquares(board) > 1) return false;
  TMove replies[MAX_MOVES];
  const int count = DropIllegalBlackMoves(board, replies, ListBlackRepliesOfSide(board, replies));
  int holding = 0;
  for (int i = 0; i < count && holding < 2; ++i) {
    bool holds = HoldsAtOnce(board, replies[i]);
    if (!holds) {
      TChessboard* child = CopyIntoChildSlot(board);
      if (child == nullptr) return false;
      const std::uint8_t made = MakeBlackMove(child, replies[i], false);
      if (made == MAKE_MOVE_REFUSED) continue;
      // A doubtful result or a child with no plies left counts as holding; the mate test is then
      // not run.
      holds = made == MAKE_MOVE_DOUBTFUL || child->m_usPliesLeft == 0 || !ShortMateHooks(child).IsWhiteMateInOne(child);
    }
    // The first holder is stored at once, so *out may be set although a second holder makes the
    // call return false.
    if (holds && ++holding == 1) *out = replies[i];
  }
  return holding == 1;
}
