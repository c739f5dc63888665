/*
 * Passes a shown position on to the heuristics' own checks, fixing their extra arguments and
 * choosing the check by the side to move.
 */
#include "session/shown_position_survey.h"

#include "heuristics/choice/white_move_analysis.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "heuristics/reply_checks/sweeping_rook_pattern.h"
#include "search/presearch_tests.h"

bool ProposeSeaSnakeMoves(TChessboard* board, int count, TMove* moves) {
  return AnalyseWhiteMovesForHeuristicSelection(board, count, moves);
}

bool SweepingRookHoldsOrCanBeForced(TChessboard* board) {
  // The forcing test runs only when the pattern does not already hold.
  return IsSweepingWhiteRookPosition(board, true) || CanForceSweepingRookPosition(board, 4);
}

bool IsShownPositionDoubtful(const TChessboard* board) {
  // The checks may mark the board they are given.
  TChessboard copy = *board;
  // White to move means Black's reply was the last move.
  return board->IsWhiteToMove() ? IsMateDoubtfulAfterBlackMove(&copy, nullptr) != 0
                                : IsWhiteMoveDoubtfulBeforeSearch(&copy);
}
