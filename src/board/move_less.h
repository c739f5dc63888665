#pragma once
// The order of moves in sets and maps: by from-square, to-square, then
// promotion kind; the marks do not count (the order MovesEqual agrees with).

#include "board/move.h"

struct TMoveLess {
  bool operator()(const TMove& a, const TMove& b) const {
    if (a.m_ucFrom != b.m_ucFrom) return a.m_ucFrom < b.m_ucFrom;
    if (a.m_ucTo != b.m_ucTo) return a.m_ucTo < b.m_ucTo;
    return a.PromotionKind() < b.PromotionKind();
  }
};
