#pragma once
// What the brute-force reference says about Black's defences and White's
// shortest mates, for the analyses of a position to be checked against:
// plain minimax over the kernel's legal moves (mate_reference.h), nothing
// of the engine's searches asked.

#include <algorithm>
#include <string>
#include <vector>

#include "mate_reference.h"
#include "move_test_helpers.h"

namespace materef {

// Plies of "no mate within the limit" in the lists below.
inline constexpr int kNoMate = 1000;

// White to move: the fewest plies (1, 3, ...) in which White mates, up to
// `limit`; kNoMate when White does not mate within it.
inline int ShortestMate(TChessboard* b, int limit, detail::TMemo& memo) {
  for (int plies = 1; plies <= limit; plies += 2)
    if (detail::WhiteMatesWithin(b, plies, memo)) return plies;
  return kNoMate;
}

struct TMoveLength {
  std::string move;  // coordinates, as movetest::MoveText writes them
  int plies;         // counted from the position after the move (kNoMate: none)
};

// Black to move: every legal reply with the plies White then needs, within
// the plies left after it.
inline std::vector<TMoveLength> ReplyMateLengths(TChessboard* b) {
  detail::TMemo memo;
  std::vector<TMoveLength> lengths;
  TMove replies[kMoveRoom];
  const int n = LegalMoves(b, replies);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = PlayOnChild(b, replies[i]);
    lengths.push_back({movetest::MoveText(replies[i]), ShortestMate(after, after->m_usPliesLeft, memo)});
  }
  return lengths;
}

// The replies that resist longest: those after which White has no mate
// within the plies, else those after which White needs the most plies.
inline std::vector<std::string> LongestResistingReplies(const std::vector<TMoveLength>& lengths) {
  int longest = 0;
  for (const TMoveLength& l : lengths) longest = std::max(longest, l.plies);
  std::vector<std::string> moves;
  for (const TMoveLength& l : lengths)
    if (l.plies == longest) moves.push_back(l.move);
  return moves;
}

// White to move: each White move that mates within the plies with the
// fewest plies it needs (counting the move), shortest first, then by text.
inline std::vector<TMoveLength> KeyMateLengths(TChessboard* b) {
  detail::TMemo memo;
  std::vector<TMoveLength> keys;
  const int plies = b->m_usPliesLeft;
  TMove moves[kMoveRoom];
  const int n = LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = PlayOnChild(b, moves[i]);
    TMove replies[kMoveRoom];
    const int r = LegalMoves(after, replies);
    int longest = 0;
    if (r == 0) {
      if (!InCheck(after)) continue;  // stalemate
      longest = 0;
    }
    for (int j = 0; j < r && longest != kNoMate; ++j) {
      TChessboard* reached = PlayOnChild(after, replies[j]);
      longest = std::max(longest, ShortestMate(reached, plies - 2, memo));
    }
    if (longest == kNoMate) continue;
    keys.push_back({movetest::MoveText(moves[i]), r == 0 ? 1 : longest + 2});
  }
  std::sort(keys.begin(), keys.end(), [](const TMoveLength& a, const TMoveLength& b) {
    return a.plies != b.plies ? a.plies < b.plies : a.move < b.move;
  });
  return keys;
}

}  // namespace materef
