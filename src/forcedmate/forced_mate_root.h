#pragma once
// FindForcedMateRoot: the forced-mate root loop. A root driver, about to
// analyse one of White's first moves (the root move), asks it first: the
// loop builds the root candidates of its level, and when the root move
// stands among them it plays it and answers every Black reply with the
// forced-mate node of the same level (a failed reply may still be mated by
// the level-3 retry or the generic fallback). 1 when every reply is mated
// within the board's plies, the root position then offered to the
// temporary register as a mate; else 0, which proves nothing: the search
// is restricted, or it was cut short (the caller then looks at the control
// block and takes nothing from the answer).
//
// One body over four compile-time parameters:
//   ForcedMateLevel         0 to 9: the root generator, the child's level;
//   VerifyHeuristics        1 the verification series, 0 and 255 the plain
//                           series (children of the same value);
//   LogMoves                the loop and every search it calls write the
//                           moves log;
//   CustomQuickerMateDepth  the problem's quicker-mate depth is 0 or more:
//                           the children probe at the problem's depth
//                           (32767), else at the level's own (9 at levels 0
//                           to 6, 11 at 7 to 9).
// Levels 0 to 2 retry a failed reply at level 3 where the root position
// repeats; levels 7 to 9 first try the level-2 root child after White has
// just taken the Black queen.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"

template <int ForcedMateLevel, int VerifyHeuristics, bool LogMoves, bool CustomQuickerMateDepth>
std::uint8_t FindForcedMateRoot(TChessboard* board, TMove rootMove);

using TForcedMateRootLoop = std::uint8_t (*)(TChessboard* board, TMove rootMove);

// The VerifyHeuristics value of the context's forced-mate settings: 1 with
// the other heuristics, on the initial edge pass or in the twice-run cycle;
// 0 without them; 255 (partly with them) for any other setting.
std::uint8_t ForcedMateRootVerifyHeuristics(const TSearchStatePlain& st);

// The root loop of the context's level (0 when the level is outside 0 to
// 9: no loop runs), of the sign of the problem's quicker-mate depth (a
// board without problem counts as the default, -1) and of VerifyHeuristics
// and LogMoves; its answer unchanged. Throws std::logic_error for a
// VerifyHeuristics value other than 1, 0 and 255.
template <bool LogMoves>
std::uint8_t SelectFindForcedMateRoot(TChessboard* board, TMove rootMove, std::uint8_t verifyHeuristics);

// The root entry: SelectFindForcedMateRoot with the VerifyHeuristics value
// of the board's context.
template <bool LogMoves>
std::uint8_t RunFindForcedMateRoot(TChessboard* board, TMove rootMove);

// The root loop instance of the settings, or null for a level outside 0 to
// 9 or a VerifyHeuristics value without instances.
TForcedMateRootLoop ForcedMateRootLoopOf(int level, std::uint8_t verifyHeuristics, bool logMoves, bool custom);

// The number of root loop instances built.
int ForcedMateRootInstanceCount();

// Every instance: X(level, VerifyHeuristics, LogMoves, CustomQuickerMateDepth).
// clang-format off
#define TESSARINE_FM_ROOT_LEVELS(X, VH, LOG, CUSTOM) \
  X(0, VH, LOG, CUSTOM) X(1, VH, LOG, CUSTOM) X(2, VH, LOG, CUSTOM) X(3, VH, LOG, CUSTOM) X(4, VH, LOG, CUSTOM) \
  X(5, VH, LOG, CUSTOM) X(6, VH, LOG, CUSTOM) X(7, VH, LOG, CUSTOM) X(8, VH, LOG, CUSTOM) X(9, VH, LOG, CUSTOM)
#define TESSARINE_FM_ROOT_OF_VH(X, VH) \
  TESSARINE_FM_ROOT_LEVELS(X, VH, false, false) TESSARINE_FM_ROOT_LEVELS(X, VH, false, true) \
  TESSARINE_FM_ROOT_LEVELS(X, VH, true, false) TESSARINE_FM_ROOT_LEVELS(X, VH, true, true)
#define TESSARINE_FORCED_MATE_ROOT_INSTANCES(X) \
  TESSARINE_FM_ROOT_OF_VH(X, 1) TESSARINE_FM_ROOT_OF_VH(X, 0) TESSARINE_FM_ROOT_OF_VH(X, 255)
// clang-format on

#define TESSARINE_DECLARE_FORCED_MATE_ROOT(L, VH, LOG, CUSTOM) \
  extern template std::uint8_t FindForcedMateRoot<L, VH, LOG, CUSTOM>(TChessboard*, TMove);
TESSARINE_FORCED_MATE_ROOT_INSTANCES(TESSARINE_DECLARE_FORCED_MATE_ROOT)
#undef TESSARINE_DECLARE_FORCED_MATE_ROOT

#define TESSARINE_DEFINE_FORCED_MATE_ROOT(L, VH, LOG, CUSTOM) \
  template std::uint8_t FindForcedMateRoot<L, VH, LOG, CUSTOM>(TChessboard*, TMove);
