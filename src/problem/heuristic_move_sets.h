#pragma once
// The White first moves that two special heuristics key on: the moves after
// which the sea snake applies, and the zugzwang positions White returns to,
// each reached by one first move from the start position.

#include <cstdint>
#include <map>
#include <set>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_less.h"

// The position after a White first move and the Black pawns whose moves
// leave it: up to 23 squares, the count in the last byte.
struct TZugzwangPosition {
  TChessboard m_Board;
  std::uint8_t m_ucPawns[24] = {};
};

using TFirstMoveSet = std::set<TMove, TMoveLess>;
using TZugzwangPositionMap = std::map<TMove, TZugzwangPosition, TMoveLess>;
