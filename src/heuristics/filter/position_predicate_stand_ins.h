#pragma once
// Position predicates the filter's rules ask of which no more is fixed than
// the answer's shape, so no honest version can be built yet.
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
// The White bishop on the square touches the Black king's zone ("yes", with
// which the bishop's approach rule does not fire).
inline bool DoesBishopTouchKingZone(const TChessboard* /*board*/, int /*square*/) { return true; }
