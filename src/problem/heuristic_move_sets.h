#pragma once
// The White first moves that two special heuristics key on: the moves after
// which the sea snake applies, and the zugzwang positions White returns to,
// each reached by one first move from the start position.

#include <cstdint>
#include <map>
#include <set>

#include "board/chessboard.h"
#include "board/move.h"

// By from-square, to-square, then promotion kind; the marks do not count.
struct TFirstMoveLess {
  bool operator()(const TMove& a, const TMove& b) const {
    if (a.m_ucFrom != b.m_ucFrom) return a.m_ucFrom < b.m_ucFrom;
    if (a.m_ucTo != b.m_ucTo) return a.m_ucTo < b.m_ucTo;
    return a.PromotionKind() < b.PromotionKind();
  }
};

// The position after a White first move and the Black pawns whose moves
// leave it: up to 23 squares, the count in the last byte.
struct TZugzwangPosition {
  TChessboard m_Board;
  std::uint8_t m_ucPawns[24] = {};
};

using TFirstMoveSet = std::set<TMove, TFirstMoveLess>;
using TZugzwangPositionMap = std::map<TMove, TZugzwangPosition, TFirstMoveLess>;
