#pragma once
// The order in which a helper walks the replies to its root move. A worker
// that helps on a root move another worker holds starts the list at its own
// point and wraps around: the workers on one move then search different
// replies first and meet each other's answers in the register. The points
// spread as the helpers come: rank 1 starts halfway, 2 and 3 at a quarter and
// three quarters, and so on. In a solve for every key the helpers join the
// holder's first reply instead (reply_claims.h).

#include <algorithm>
#include <cstdint>

#include "board/move.h"

// Where the helper of `rank` starts a list of `count` moves (0 for rank 0).
constexpr int HelperStart(int count, std::uint8_t rank) {
  unsigned reversed = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (rank & (1u << bit)) reversed |= 0x80u >> bit;
  return static_cast<int>((static_cast<unsigned>(count) * reversed) >> 8);
}
static_assert(HelperStart(10, 0) == 0 && HelperStart(10, 1) == 5 && HelperStart(8, 2) == 2 && HelperStart(8, 3) == 6);

inline void OrderForHelper(TMove* list, int count, std::uint8_t rank) {
  const int start = HelperStart(count, rank);
  if (start > 0) std::rotate(list, list + start, list + count);
}
