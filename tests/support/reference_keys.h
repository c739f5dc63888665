#pragma once
// The key moves of a position by the brute-force reference alone: the
// truth the solvers' tests compare with.

#include <algorithm>
#include <string>
#include <vector>

#include "mate_reference.h"
#include "move_test_helpers.h"

namespace materef {

// The White moves after which White mates within the plies against every
// reply, by the reference alone, in text order.
inline std::vector<std::string> ReferenceKeys(TChessboard* b, int plies) {
  RequirePlies(b, plies);
  std::vector<std::string> keys;
  // One memo for every reply: the lines after the root moves meet the same
  // positions again and again.
  detail::TMemo memo;
  TMove moves[kMoveRoom];
  const int n = LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = PlayOnChild(b, moves[i]);
    TMove replies[kMoveRoom];
    const int r = LegalMoves(after, replies);
    bool key = r == 0 ? InCheck(after) : plies >= 3;
    for (int j = 0; j < r && key; ++j) key = detail::WhiteMatesWithin(PlayOnChild(after, replies[j]), plies - 2, memo);
    if (key) keys.push_back(movetest::MoveText(moves[i]));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace materef
