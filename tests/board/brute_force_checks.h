#pragma once
// Checking moves from the rules of chess alone: the legal moves of a side
// (brute_force_moves.h) after which the enemy king is attacked, found square
// by square on the board after the move.

#include <vector>

#include "brute_force_moves.h"

namespace brute {

inline bool GivesCheck(const TChessboard& b, const TRefMove& m, bool white) {
  const TChessboard after = PlayOnSquares(b, m);
  const int king = KingSquareOf(after, !white);
  return king >= 0 && IsAttackedBy(after, king, white);
}

// The legal moves of the side that check the other king.
inline std::vector<TRefMove> CheckingMoves(const TChessboard& b, bool white) {
  std::vector<TRefMove> checks;
  for (const TRefMove& m : PseudoLegalMoves(b, white))
    if (LeavesKingSafe(b, m, white) && GivesCheck(b, m, white)) checks.push_back(m);
  return checks;
}

inline bool IsLegalMove(const TChessboard& b, const TRefMove& m, bool white) {
  for (const TRefMove& legal : PseudoLegalMoves(b, white))
    if (legal.from == m.from && legal.to == m.to && legal.promotion == m.promotion) return LeavesKingSafe(b, m, white);
  return false;
}

}  // namespace brute
