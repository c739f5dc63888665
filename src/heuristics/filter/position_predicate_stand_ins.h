#pragma once
// Position predicates the filter's rules ask of which nothing is fixed but
// the answer's shape, so no honest version can be built: each gives the
// answer with which its rule does not fire. They only weigh White's
// candidates, so a rule left idle can cost speed, never a false answer.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/short_square_list.h"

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
// The Black king's routes to the listed pawns: 0 near, else 1 or 255 far,
// the route written to the buffer. The stand-in cannot tell, and the rule
// that asks then changes nothing.
inline constexpr int ROUTE_JUDGEMENT_UNKNOWN = -1;
inline int JudgeBlackKingRouteToPawns(TChessboard* /*board*/, const TShortSquareList& /*pawns*/,
                                      std::uint8_t* /*route*/) {
  return ROUTE_JUDGEMENT_UNKNOWN;
}
// The White king, two steps from the route's square, steps over a common
// neighbour Black does not attack and keeps the Black king from its pawns
// ("no": the king's capture is not judged to keep it away).
inline bool CanWhiteKingKeepBlackKingFromPawns(TChessboard* /*board*/, const TShortSquareList& /*pawns*/,
                                               const std::uint8_t* /*route*/) {
  return false;
}
