#pragma once
// Legal moves from the rules of chess alone, as a reference for the move
// generators and the legal-move filter. Each candidate is played on a copy of
// the squares and kept when the mover's king is then not attacked (by the
// square-by-square attack check of brute_force_attacks.h).
//
// Castling: king on its home square and a rook of its colour on the corner,
// which the tests' lines never move (the root board holds them there too);
// the king not in check and neither crossing nor landing on an attacked
// square. En passant: when the board has a parent and its last move was the
// enemy pawn's double step. The capture-only Black pawn 0xA2 captures
// (en passant too) and never pushes.

#include <string>
#include <vector>

#include "board/chessboard.h"
#include "brute_force_attacks.h"
#include "move_test_helpers.h"

namespace brute {

struct TRefMove {
  int from, to, promotion;
};

// The board after the move, squares only.
inline TChessboard PlayOnSquares(const TChessboard& b, const TRefMove& m) {
  TChessboard after = b;
  auto& sq = after.m_ucSquares;
  const TFigureCode mover = sq[m.from];
  if ((mover & 0x1f) == 2 && FileOf(m.from) != FileOf(m.to) && sq[m.to] == 0)
    sq[SquareAt(FileOf(m.to), RankOf(m.from))] = 0;
  if ((mover & 0x1f) == 1 && (FileOf(m.to) - FileOf(m.from) == 2 || FileOf(m.from) - FileOf(m.to) == 2)) {
    const int rank = RankOf(m.from);
    const int rookFrom = SquareAt(FileOf(m.to) == 6 ? 7 : 0, rank), rookTo = SquareAt(FileOf(m.to) == 6 ? 5 : 3, rank);
    sq[rookTo] = sq[rookFrom];
    sq[rookFrom] = 0;
  }
  sq[m.to] = m.promotion ? static_cast<TFigureCode>((mover & 0xC0) | m.promotion) : mover;
  sq[m.from] = 0;
  return after;
}

inline int KingSquareOf(const TChessboard& b, bool white) {
  for (int s = 0; s < 64; ++s)
    if (b.m_ucSquares[s] == (white ? 0x41 : 0x81)) return s;
  return -1;
}

// Every pseudo-legal move of the side by the rules, castling included.
inline std::vector<TRefMove> PseudoLegalMoves(const TChessboard& b, bool white) {
  std::vector<TRefMove> moves;
  const auto own = [&](TFigureCode c) { return white ? IsWhiteMan(c) : IsBlackMan(c); };
  const auto enemy = [&](TFigureCode c) { return white ? IsBlackMan(c) : IsWhiteMan(c); };
  const auto addPawnMove = [&](int from, int to) {
    if (RankOf(to) == (white ? 7 : 0))
      for (int kind : {12, 8, 4, 16}) moves.push_back({from, to, kind});
    else
      moves.push_back({from, to, 0});
  };
  for (int s = 0; s < 64; ++s) {
    const TFigureCode c = b.m_ucSquares[s];
    if (!own(c)) continue;
    const int f = FileOf(s), r = RankOf(s);
    const int kind = c & 0x1f;
    if (kind == 2) {
      const int dir = white ? 1 : -1;
      if (c != 0xA2 && OnBoard(f, r + dir) && b.m_ucSquares[SquareAt(f, r + dir)] == 0) {
        addPawnMove(s, SquareAt(f, r + dir));
        if (r == (white ? 1 : 6) && b.m_ucSquares[SquareAt(f, r + 2 * dir)] == 0)
          moves.push_back({s, SquareAt(f, r + 2 * dir), 0});
      }
      for (int df : {-1, 1}) {
        if (!OnBoard(f + df, r + dir)) continue;
        const int to = SquareAt(f + df, r + dir);
        if (enemy(b.m_ucSquares[to])) addPawnMove(s, to);
        // En passant: the enemy pawn beside has just made its double step.
        const int beside = SquareAt(f + df, r);
        const int origin = SquareAt(f + df, r + 2 * dir);
        if (b.m_pParent && r == (white ? 4 : 3) && b.m_ucSquares[beside] == (white ? 0x82 : 0x42) &&
            b.m_LastMove.m_ucFrom == origin && b.m_LastMove.m_ucTo == beside && b.m_ucSquares[to] == 0)
          moves.push_back({s, to, 0});
      }
      continue;
    }
    for (int t = 0; t < 64; ++t)
      if (t != s && !own(b.m_ucSquares[t]) && Attacks(b, s, t)) moves.push_back({s, t, 0});
    if (kind == 1 && s == (white ? 4 : 60) && !IsAttackedBy(b, s, !white)) {
      const int home = white ? 0 : 56;
      const TFigureCode rook = white ? 0x48 : 0x88;
      const auto empty = [&](int file) { return b.m_ucSquares[home + file] == 0; };
      const auto safe = [&](int file) { return !IsAttackedBy(b, home + file, !white); };
      if (b.m_ucSquares[home + 7] == rook && empty(5) && empty(6) && safe(5) && safe(6))
        moves.push_back({s, home + 6, 0});
      if (b.m_ucSquares[home] == rook && empty(1) && empty(2) && empty(3) && safe(3) && safe(2))
        moves.push_back({s, home + 2, 0});
    }
  }
  return moves;
}

inline bool LeavesKingSafe(const TChessboard& b, const TRefMove& m, bool white) {
  const TChessboard after = PlayOnSquares(b, m);
  const int king = KingSquareOf(after, white);
  return king >= 0 && !IsAttackedBy(after, king, !white);
}

// The legal moves as texts ("e2e4", "b7b8q"), sorted.
inline std::vector<std::string> LegalMoveTexts(const TChessboard& b, bool white) {
  std::vector<std::string> texts;
  for (const TRefMove& m : PseudoLegalMoves(b, white))
    if (LeavesKingSafe(b, m, white)) texts.push_back(movetest::MoveText(MakeMove(m.from, m.to, m.promotion)));
  return movetest::Sorted(texts);
}

}  // namespace brute
