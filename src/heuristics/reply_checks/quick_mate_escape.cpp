/*
 * Tries Black's replies until one gets away from a mate within two plies. The public entry first
 * makes sure that the loop runs without SH_FINDFORCEDMATE and afterwards restores the board's word
 * and key.
 */
#include "heuristics/reply_checks/quick_mate_escape.h"

#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "predicates/side_move_lists.h"
#include "search/iterative_short_mate_search.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kShortMatePlies = 2;

}  // namespace

bool CanBlackEscapeQuickMateLoop(TChessboard* board) {
  TMove moves[MAX_MOVES];
  const int n = ListBlackRepliesOfSide(board, moves);
  return SomeListedBlackMoveEscapes(board, moves, n, [](TChessboard* child) {
    // A nonzero result from either test means that the reply escapes. The per-reply checks are
    // asked first, and the mate search runs only when they raise no objection.
    return IsMateDoubtfulAfterBlackMove(child, nullptr) != 0 ||
           SearchShortMateIteratively(child, kShortMatePlies, kShortMatePlies, true) != 0;
  });
}

bool CanBlackEscapeQuickMate(TChessboard* board) {
  if ((board->m_uiSpecialHeuristics & SH_FINDFORCEDMATE) == 0) return CanBlackEscapeQuickMateLoop(board);
  const std::uint32_t word = board->m_uiSpecialHeuristics;
  const std::int32_t key = board->m_iHeuristicsKey;
  board->m_uiSpecialHeuristics = word & ~SH_FINDFORCEDMATE;
  // The key is computed from the board, so the bit has to be cleared first or the key would still
  // belong to the old word.
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
  const bool escapes = CanBlackEscapeQuickMateLoop(board);
  board->m_uiSpecialHeuristics = word;
  board->m_iHeuristicsKey = key;
  return escapes;
}

}  // namespace reply_checks
