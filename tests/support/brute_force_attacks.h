#pragma once
// Attack facts computed from the rules of chess alone, square by square, as
// a reference for the board's own tests.

#include <cstdint>

#include "board/chessboard.h"

namespace brute {

inline bool IsWhiteMan(TFigureCode c) { return (c & 0x40) != 0; }
inline bool IsBlackMan(TFigureCode c) { return (c & 0x80) != 0; }

// Bit set of the squares the man on `from` attacks (captures, never pushes).
// The capture-only pawn 0xA2 attacks like a Black pawn.
inline std::uint64_t AttacksFrom(const TChessboard& b, int from) {
  const TFigureCode c = b.m_ucSquares[from];
  const int f = FileOf(from), r = RankOf(from);
  std::uint64_t set = 0;
  const auto add = [&](int ff, int rr) {
    if (OnBoard(ff, rr)) set |= std::uint64_t{1} << SquareAt(ff, rr);
  };
  const auto slide = [&](int df, int dr) {
    for (int ff = f + df, rr = r + dr; OnBoard(ff, rr); ff += df, rr += dr) {
      add(ff, rr);
      if (b.m_ucSquares[SquareAt(ff, rr)] != 0) break;
    }
  };
  switch (c & 0x1f) {
    case 1:
      for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
          if (df || dr) add(f + df, r + dr);
      break;
    case 2: {
      const int dr = IsWhiteMan(c) ? 1 : -1;
      add(f - 1, r + dr);
      add(f + 1, r + dr);
      break;
    }
    case 16: {
      const int jumps[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
      for (const auto& j : jumps) add(f + j[0], r + j[1]);
      break;
    }
    default:
      if (c & 0x04)
        for (int df : {-1, 1})
          for (int dr : {-1, 1}) slide(df, dr);
      if (c & 0x08) {
        slide(1, 0);
        slide(-1, 0);
        slide(0, 1);
        slide(0, -1);
      }
      break;
  }
  return c == 0 ? 0 : set;
}

inline bool Attacks(const TChessboard& b, int from, int target) { return (AttacksFrom(b, from) >> target) & 1; }

// A king counts as attacking its own square, as the board's tests do.
inline bool IsAttackedBy(const TChessboard& b, int target, bool white, bool withKing = true) {
  for (int s = 0; s < 64; ++s) {
    const TFigureCode c = b.m_ucSquares[s];
    if (c == 0 || (white ? !IsWhiteMan(c) : !IsBlackMan(c))) continue;
    if ((c & 0x1f) == 1) {
      if (withKing && (s == target || Attacks(b, s, target))) return true;
    } else if (Attacks(b, s, target)) {
      return true;
    }
  }
  return false;
}

// Whether the man on `from`, moved to `to` (whatever stands there is
// replaced), would open a line from its own king to an enemy slider through
// `from`: the meaning of a pin.
inline bool IsPinnedForMove(const TChessboard& b, int from, int to) {
  const TFigureCode c = b.m_ucSquares[from];
  const bool white = IsWhiteMan(c);
  int king = -1;
  for (int s = 0; s < 64; ++s)
    if (b.m_ucSquares[s] == (white ? 0x41 : 0x81)) king = s;
  if (king < 0 || king == from) return false;
  const int df = FileOf(from) - FileOf(king), dr = RankOf(from) - RankOf(king);
  if (!(df == 0 || dr == 0 || df == dr || df == -dr)) return false;
  const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  TChessboard after = b;
  after.m_ucSquares[to] = c;
  after.m_ucSquares[from] = 0;
  for (int f = FileOf(king) + sf, r = RankOf(king) + sr; OnBoard(f, r); f += sf, r += sr) {
    const TFigureCode m = after.m_ucSquares[SquareAt(f, r)];
    if (m == 0) continue;
    // A man between the king and `from` shields the king either way.
    if (KingDistance(king, SquareAt(f, r)) < KingDistance(king, from)) return false;
    if (white ? !IsBlackMan(m) : !IsWhiteMan(m)) return false;
    const bool diagonal = sf != 0 && sr != 0;
    return (m & 0x1f) != 1 && (m & 0x1f) != 2 && (m & 0x1f) != 16 && (m & (diagonal ? 0x04 : 0x08)) != 0;
  }
  return false;
}

}  // namespace brute
