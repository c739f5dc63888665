#include "search/root_move_preparation.h"

int PrepareRootMoves(TChessboard* /*board*/, int count, TMove* /*moves*/, int& resolved) {
  resolved = 0;
  return count;
}

int GetAnswerCountFromMap(TMove move, const TAnswerCountMap& map) {
  for (const auto& [key, moves] : map)
    for (const TMove& m : moves)
      if (MovesEqual(m, move)) return key;
  throw "Error in GetAnswerCountFromMap!";
}
