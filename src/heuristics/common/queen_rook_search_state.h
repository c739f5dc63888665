#pragma once
// TQueenRookSearchState: what the queen-against-rook mate searches keep on
// the thread: the square White's move aims at (the generic node's Black
// half records it), the square of the lone Black pawn that attacks it (the
// candidate filter records it) and the White move the last successful
// search found. It lives in the heuristics' slot; zeroed bytes mean "none".

#include <cstdint>

#include "board/move.h"

struct TQueenRookSearchState {
  // The target square plus one; 0 when there is none.
  std::uint8_t m_ucTargetSquarePlusOne;
  // The attacking Black pawn's square; 0 when there is none (a1 never holds one).
  std::uint8_t m_ucReplyOrigin;
  TMove m_ResultMove;
};
