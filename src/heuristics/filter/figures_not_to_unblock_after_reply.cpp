/*
 * Makes the Black move on the child-slot copy, runs the search there and puts the heuristic line
 * state back afterwards.
 */
#include "heuristics/filter/figures_not_to_unblock_after_reply.h"

#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/search_context.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/filter/reply_check_stand_ins.h"
#include "predicates/side_move_lists.h"

std::uint8_t CountFiguresNotToUnblockAfterBlackMove(TChessboard* board, TMove move) {
  TChessboard* copy = CopyIntoChildSlot(board);
  // No child slot or a refused move gives 0, the same result as a search that finds no figure.
  if (copy == nullptr || MakeBlackMove(copy, move, false) == MAKE_MOVE_REFUSED) return 0;
  THeuristicLineState& line = StateOf(board).m_HeuristicLine;
  const THeuristicLineState saved = line;
  std::uint8_t list[64];
  const std::uint8_t n = FindFiguresNotToUnblock(copy, list, 0);
  line = saved;
  return n;
}
