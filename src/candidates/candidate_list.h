#pragma once
// The candidate list: a caller-owned array of MAX_MOVES moves and a byte
// count. Steps append at the end and return the new count; a move already
// listed (MovesEqual) is not appended again; appended moves carry a zero
// fourth byte. The list never grows past its room: an append to a full list
// is refused, whatever the position.

#include <cstdint>

#include "board/move.h"

inline constexpr int CANDIDATE_CAPACITY = MAX_MOVES;

// One of the first `count` entries equals the move.
inline bool HoldsMove(const TMove* list, int count, const TMove& move) {
  for (int i = 0; i < count; ++i)
    if (MovesEqual(list[i], move)) return true;
  return false;
}

// Appends (from, to, promotion kind, 0); false when the list is full.
inline bool AppendCandidate(TMove* list, std::uint8_t& count, const TMove& move) {
  if (count >= CANDIDATE_CAPACITY) return false;
  list[count++] = MakeMove(move.m_ucFrom, move.m_ucTo, move.PromotionKind());
  return true;
}
