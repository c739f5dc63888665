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

// FullList: every accepted move appended in generation order; returns the
// final count. FirstHit: the first accepted move written at position count
// and count + 1 returned (count when none is accepted).
enum class TCollectorReach : std::uint8_t { FullList, FirstHit };

template <TThreatTest ThreatTest, TThreatTest SafeCaptureTest, bool KeepOneReplyMoves, TNearKingRule NearKingCaptures,
          TCollectorReach Reach>
std::uint8_t AppendThreatMoves(TChessboard* board, std::uint8_t count, TMove* list);

// The tests of a level's members: the threat test, the safe-capture test
// and the near-king rule.
template <TThreatTest Threat, TThreatTest SafeCapture, TNearKingRule NearKing>
struct TThreatTests {
  static constexpr TThreatTest kThreat = Threat;
  static constexpr TThreatTest kSafeCapture = SafeCapture;
  static constexpr TNearKingRule kNearKing = NearKing;
};

template <int Level>
struct TCollectorTests;
template <>
struct TCollectorTests<3> : TThreatTests<ThreatensMateInOne, ThreatensMateInTwo, TNearKingRule::Off> {};
template <>
struct TCollectorTests<4>
    : TThreatTests<ThreatensMateInTwoByChecks, ThreatensMateInThreeByCheck, TNearKingRule::WhileHeavyPiece> {};
template <>
struct TCollectorTests<5> : TThreatTests<ThreatensMateInTwo, ThreatensMateInThree, TNearKingRule::On> {};
template <>
struct TCollectorTests<6> : TThreatTests<ThreatensMateInThreeByCheck, ThreatensMateInFour, TNearKingRule::On> {};
template <>
struct TCollectorTests<7> : TThreatTests<ThreatensMateInThree, ThreatensMateInFour, TNearKingRule::On> {};
template <>
struct TCollectorTests<8> : TThreatTests<ThreatensMateInFour, ThreatensMateInFour, TNearKingRule::On> {};
template <>
struct TCollectorTests<9> : TThreatTests<ThreatensMateWithinNinePlies, ThreatensMateInFour, TNearKingRule::On> {};

template <int Level, bool VerifyHeuristics, TCollectorReach Reach>
std::uint8_t AppendThreatMovesOfLevel(TChessboard* board, std::uint8_t count, TMove* list);

#define TESSARINE_COLLECTOR_MEMBERS_OF_LEVEL(X, L) \
  X(L, false, TCollectorReach::FullList)           \
  X(L, false, TCollectorReach::FirstHit)           \
  X(L, true, TCollectorReach::FullList)            \
  X(L, true, TCollectorReach::FirstHit)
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
