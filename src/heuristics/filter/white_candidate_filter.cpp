#include "heuristics/filter/white_candidate_filter.h"

// TODO(White candidate filter)
int ApplySpecialHeuristicsToWhiteMoves(TChessboard* /*board*/, int count, TMove* /*moves*/, int* mateMoveCount,
                                       std::uint8_t* markedCount, std::uint8_t /*heuristicPathHint*/,
                                       std::uint8_t* /*dontLetUnblockSwitched*/) {
  *mateMoveCount = 0;
  *markedCount = 0;
  return count;
}

// TODO(White candidate filter)
bool IsWhitePawnRunUnstoppable(const TChessboard* /*board*/, int /*file*/, int /*rank*/) { return false; }
