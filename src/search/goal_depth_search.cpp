/*
 * Tries a goal search with a limit of 1, 2, 3 and so on, so the first success gives the smallest
 * number of moves. The goal square must already stand in the shared search state, from which the
 * first move is also read.
 */
#include "search/goal_depth_search.h"

#include "board/search_context.h"
#include "predicates/heuristic_pattern_services.h"

namespace {

constexpr int MAX_GOAL_DEPTH = 7;
constexpr int MIXED_PLAIN_DEPTH = 3;
constexpr int MIXED_LAST_DEPTH = 4;

bool HasGoal(const TChessboard* board) {
  return board->m_pSearchContext->m_State->m_HeuristicLine.m_Unwritten.m_cGoalSquare >= 0;
}

// Reads a shared field, so it must directly follow the search that succeeded; on a result of 0,
// out stays unwritten.
std::uint8_t Found(TChessboard* board, TMove* out, int depth) {
  *out = board->m_pSearchContext->m_State->m_HeuristicLine.m_Unwritten.m_GoalFirstMove;
  return static_cast<std::uint8_t>(depth);
}

}  // namespace

std::uint8_t FindShortestGoalDepth(TChessboard* board, TMove* out) {
  if (!HasGoal(board)) return 0;
  for (int n = 1; n <= MAX_GOAL_DEPTH; ++n)
    if (CanReachGoalWithinMoves(board, n)) return Found(board, out, n);
  return 0;
}

std::uint8_t FindShortestGoalDepthVariant(TChessboard* board, TMove* out) {
  if (!HasGoal(board)) return 0;
  for (int n = 1; n <= MAX_GOAL_DEPTH; ++n)
    if (CanReachGoalWithinMovesVariant(board, n)) return Found(board, out, n);
  return 0;
}

std::uint8_t FindShortestGoalDepthMixed(TChessboard* board, TMove* out) {
  if (!HasGoal(board)) return 0;
  for (int n = 1; n <= MIXED_PLAIN_DEPTH; ++n)
    if (CanReachGoalWithinMoves(board, n)) return Found(board, out, n);
  // Four is tried only once 1 to 3 have failed.
  if (CanReachGoalWithinFourMoves(board, MIXED_LAST_DEPTH)) return Found(board, out, MIXED_LAST_DEPTH);
  return 0;
}
