#pragma once
// Position predicates the filter's rules ask whose rules the position
// predicates' module has not fixed yet.
// TODO(position predicates): replace with the module's own routines. Until
// then each gives the answer with which its rule does not fire.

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
// Black to move: 1 when the global register shows every legal reply lost
// for Black, 0 when it shows one that is not, -1 when it cannot tell (the
// stand-in's answer: no candidate is moved by it).
inline int ProbeGlobalRegisterAfterBlackMoves(TChessboard* /*board*/, int /*flags*/) { return -1; }
// Black to move: every legal reply leaves White winning (the rule that asks
// gives no bonus on "no").
inline bool DoesEveryBlackReplyLeaveWhiteWinning(TChessboard* /*board*/) { return false; }
// The White men on the files around the square, below its rank, cannot come
// to stop a Black pawn (the rules that ask add nothing on "no").
inline bool AreWhiteFiguresBelowSquareStuck(const TChessboard* /*board*/, int /*file*/, int /*rank*/) { return false; }
// The White bishop on the square touches the Black king's zone ("yes", with
// which the bishop's approach rule does not fire).
inline bool DoesBishopTouchKingZone(const TChessboard* /*board*/, int /*square*/) { return true; }
// Black to move: every legal reply lets White win back within the plies
// what it took plus the margin ("no": no bonus).
inline bool DoBlackRepliesLoseMaterial(TChessboard* /*board*/, int /*plies*/, int /*margin*/, int /*edge*/) {
  return false;
}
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
