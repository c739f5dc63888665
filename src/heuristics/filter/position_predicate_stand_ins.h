#pragma once
// Position predicates the filter's rules ask whose rules the position
// predicates' module has not fixed yet.
// TODO(position predicates): replace with the module's own routines. Until
// then each gives the answer with which its rule does not fire.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// The rook's rank against the Black men: bits 0-1 a level (0 none), bits
// 2-3, 4-5 and 6-7 further fields.
inline std::uint8_t RateRookRankAgainstBlackMen(TChessboard* /*board*/, int /*square*/) { return 0; }
// A Black pawn next to the Black king passes the recursive pawn test.
inline bool TestBlackPawnsBesideKing(TChessboard* /*board*/) { return false; }
// After the Black move White has the depth-3 forced line (the rule that
// reads it starts from "yes").
inline bool HasForcedLineAfterBlackReply(TChessboard* /*board*/, TMove /*reply*/) { return true; }
