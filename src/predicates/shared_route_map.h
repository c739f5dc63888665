#pragma once
// The king-route map that the analyses of the heuristic choice share between
// threads: for a square, the squares a route may step to from it. Readers
// take a shared hold of the lock for each look-up; the route searches only
// read it.

#include <cstdint>
#include <map>

#include "board/short_square_list.h"
#include "platform/rw_spin_lock.h"

struct TSharedRouteMap {
  std::map<std::int8_t, TShortSquareList> m_Steps;
  mutable TRWSpinLock m_Lock;

  // Under a shared hold: copies the list of the square into *out; false when
  // the square has none.
  bool Lookup(int square, TShortSquareList* out) const {
    TSharedLockGuard hold(m_Lock);
    const auto it = m_Steps.find(static_cast<std::int8_t>(square));
    if (it == m_Steps.end()) return false;
    *out = it->second;
    return true;
  }
};
