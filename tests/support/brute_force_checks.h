#pragma once
// Checking moves from the rules of chess alone: the legal moves of a side
// (brute_force_moves.h) after which the enemy king is attacked, found square
// by square on the board after the move.

#include <string>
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

// The FEN placement of the board and, when it has a parent, its last move,
// for failure messages.
inline std::string BoardText(const TChessboard& b) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const TFigureCode c = b.m_ucSquares[SquareAt(file, rank)];
      if (c == 0) {
        ++empty;
        continue;
      }
      if (empty) text += static_cast<char>('0' + empty);
      empty = 0;
      text += c == 0xA2 ? 'x' : LetterByFigureCode[c];
    }
    if (empty) text += static_cast<char>('0' + empty);
    if (rank > 0) text += '/';
  }
  text += b.IsWhiteToMove() ? " w" : " b";
  if (b.m_pParent) text += " after " + movetest::MoveText(b.m_LastMove);
  return text;
}

}  // namespace brute
