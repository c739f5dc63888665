/*
 * Thin entry points that hand the board to the move analysis and the reply checks and return the
 * verdict as a bool.
 */
#include "heuristics/window_queries.h"

#include "heuristics/choice/white_move_analysis.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "heuristics/reply_checks/sweeping_rook_pattern.h"

bool ProposeSeaSnakeMoves(TChessboard* board, int count, TMove* moves) {
  return AnalyseWhiteMovesForHeuristicSelection(board, count, moves);
}

bool SweepingRookHoldsOrCanBeForced(TChessboard* board) {
  // The forcing test runs only when the position does not already match.
  return IsSweepingWhiteRookPosition(board, true) || CanForceSweepingRookPosition(board, 4);
}

bool IsMateDoubtfulAfterReply(TChessboard* afterReply) {
  return IsMateDoubtfulAfterBlackMove(afterReply, nullptr) != 0;
}
