#pragma once
// Threat-move collectors: the widest class of White candidates. A collector
// walks every White move (the evasions in check) and appends those that
// force matters: checks, captures that set up a discovered check, strong
// captures next to the Black king, quiet moves and captures that pass the
// level's mate-threat test after a Black pass, and, last, moves that leave
// a materially weaker Black in zugzwang.
//
// One template; its 28 members are the seven levels 3 to 9, each in the
// plain and the VerifyHeuristics series (the latter also keeps the moves
// after which Black has exactly one legal move), as full list or first hit.
// Every appended move was made by make-move on the board's child slot, so it
// is legal; moves held among the first `count` entries are not examined.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "predicates/mate_threat_tests.h"

// The near-king capture rule: off, on, or on only while White has a queen
// or a rook.
enum class TNearKingRule : std::uint8_t { Off, On, WhileHeavyPiece };

// Full list: every accepted move appended in generation order; returns the
// final count. FirstHitOnly: the first accepted move written at position
// count and count + 1 returned (count when none is accepted).
template <TThreatTest ThreatTest, TThreatTest SafeCaptureTest, bool KeepOneReplyMoves, TNearKingRule NearKingCaptures,
          bool FirstHitOnly>
std::uint8_t AppendThreatMoves(TChessboard* board, std::uint8_t count, TMove* list);

// The tests of a level's members.
//   level  ThreatTest                    SafeCaptureTest               near-king rule
//   3      ThreatensMateInOne            ThreatensMateInTwo            off
//   4      ThreatensMateInTwoByChecks    ThreatensMateInThreeByCheck   while a queen or rook
//   5      ThreatensMateInTwo            ThreatensMateInThree          on
//   6      ThreatensMateInThreeByCheck   ThreatensMateInFour           on
//   7      ThreatensMateInThree          ThreatensMateInFour           on
//   8      ThreatensMateInFour           ThreatensMateInFour           on
//   9      ThreatensMateWithinNinePlies  ThreatensMateInFour           on
template <int Level>
struct TCollectorTests;

template <int Level, bool VerifyHeuristics, bool FirstHitOnly>
std::uint8_t AppendThreatMovesOfLevel(TChessboard* board, std::uint8_t count, TMove* list);

#define TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, L) \
  X(L, false, false)                               \
  X(L, false, true)                                \
  X(L, true, false)                                \
  X(L, true, true)
#define TESSARINE_COLLECTOR_MEMBERS(X)       \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 3) \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 4) \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 5) \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 6) \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 7) \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 8) \
  TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, 9)

#define TESSARINE_DECLARE_COLLECTOR(L, VH, FH) \
  extern template std::uint8_t AppendThreatMovesOfLevel<L, VH, FH>(TChessboard*, std::uint8_t, TMove*);
TESSARINE_COLLECTOR_MEMBERS(TESSARINE_DECLARE_COLLECTOR)
#undef TESSARINE_DECLARE_COLLECTOR
