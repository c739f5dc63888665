/*
 * Refuses budgets below one before narrowing to 16 bits, where a negative budget would become a
 * large one.
 */
#include "heuristics/scorer/black_reply_scorer.h"

#include "search/small_mate_searches.h"

bool FindMateOrTrackedPieceOnSquareDeeper(TChessboard* board, int budget, int trackedSquare, int goalSquare) {
  if (budget < 1) return false;
  return FindMateWithPieceReturnRecursive(board, static_cast<std::uint16_t>(budget), trackedSquare, goalSquare);
}
