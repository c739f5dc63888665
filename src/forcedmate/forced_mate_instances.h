#pragma once
// The instances of FindForcedMate that exist, one X(level, VerifyHeuristics,
// LogMoves, UseTemporaryRegister, CapDepthAfterQueenMove, depth) each,
// grouped by level so that each level compiles on its own.
//
// Built are the instances that the searches start: the root loops' children
// (register on, no queen cap; depth 9 at levels 0 to 6 and 11 at levels 7
// to 9 with a negative problem depth, 32767 with a set one; both logs, all
// three VerifyHeuristics values), the level-2 first try of levels 7 to 9
// and its level-3 retry at depth 11, and the instances outside the grid:
// the per-reply checks' (level 0 depth 0 with the queen cap and its level-3
// retry; level 3 depth 3), the root loops' first try (level 2, depths -11
// and -32767) and the one-move evaluation's (levels 2 and 3, depth 7, store
// only). The rest of the grid is reached only by the worker dispatch of
// nodes that hand their moves to workers.
// TODO(forced-mate multithreading level): the grid instances with the
// register off or the queen cap on, once a spawner can name them.

#include "forcedmate/forced_mate_node.h"

// One level's started instances: every VerifyHeuristics value, both logs,
// at the level's own depth and at 32767.
#define TESSARINE_FM_BOTH_LOGS(X, L, VH, D) X(L, VH, false, 1, false, D) X(L, VH, true, 1, false, D)
#define TESSARINE_FM_EVERY_VH(X, L, D) \
  TESSARINE_FM_BOTH_LOGS(X, L, 1, D) TESSARINE_FM_BOTH_LOGS(X, L, 0, D) TESSARINE_FM_BOTH_LOGS(X, L, 255, D)
#define TESSARINE_FM_STARTED(X, L, D) TESSARINE_FM_EVERY_VH(X, L, D) TESSARINE_FM_EVERY_VH(X, L, 32767)
// The first try of levels 7 to 9 and its level-3 retry, without the log.
#define TESSARINE_FM_FIRST_TRY(X, L, D) \
  X(L, 1, false, 1, false, D) X(L, 0, false, 1, false, D) X(L, 255, false, 1, false, D)

#define TESSARINE_FM_LEVEL_0(X) TESSARINE_FM_STARTED(X, 0, 9) X(0, 0, false, 1, true, 0)
#define TESSARINE_FM_LEVEL_1(X) TESSARINE_FM_STARTED(X, 1, 9)
#define TESSARINE_FM_LEVEL_2(X)     \
  TESSARINE_FM_STARTED(X, 2, 9)     \
  TESSARINE_FM_FIRST_TRY(X, 2, 11)  \
  TESSARINE_FM_FIRST_TRY(X, 2, -11) \
  TESSARINE_FM_FIRST_TRY(X, 2, -32767) X(2, 1, false, FM_REGISTER_STORE_ONLY, false, 7)
#define TESSARINE_FM_LEVEL_3(X)    \
  TESSARINE_FM_STARTED(X, 3, 9)    \
  TESSARINE_FM_FIRST_TRY(X, 3, 11) \
  X(3, 0, false, 1, true, 0) X(3, 0, false, 1, false, 3) X(3, 1, false, FM_REGISTER_STORE_ONLY, false, 7)
#define TESSARINE_FM_LEVEL_4(X) TESSARINE_FM_STARTED(X, 4, 9)
#define TESSARINE_FM_LEVEL_5(X) TESSARINE_FM_STARTED(X, 5, 9)
#define TESSARINE_FM_LEVEL_6(X) TESSARINE_FM_STARTED(X, 6, 9)
#define TESSARINE_FM_LEVEL_7(X) TESSARINE_FM_STARTED(X, 7, 11)
#define TESSARINE_FM_LEVEL_8(X) TESSARINE_FM_STARTED(X, 8, 11)
#define TESSARINE_FM_LEVEL_9(X) TESSARINE_FM_STARTED(X, 9, 11)

// clang-format off
#define TESSARINE_FORCED_MATE_INSTANCES(X) \
  TESSARINE_FM_LEVEL_0(X) TESSARINE_FM_LEVEL_1(X) TESSARINE_FM_LEVEL_2(X) TESSARINE_FM_LEVEL_3(X) \
  TESSARINE_FM_LEVEL_4(X) TESSARINE_FM_LEVEL_5(X) TESSARINE_FM_LEVEL_6(X) TESSARINE_FM_LEVEL_7(X) \
  TESSARINE_FM_LEVEL_8(X) TESSARINE_FM_LEVEL_9(X)
// clang-format on

#define TESSARINE_DECLARE_FORCED_MATE_INSTANCE(L, VH, LOG, REG, CAP, D)                             \
  extern template TNodeResult FindForcedMate<L, VH, LOG, REG, CAP, D>(TChessboard*, std::uint16_t); \
  extern template TNodeResult FindForcedMateOnSharedList<L, VH, LOG, REG, CAP, D>(TChessboard*, TSharedMoveList*);
TESSARINE_FORCED_MATE_INSTANCES(TESSARINE_DECLARE_FORCED_MATE_INSTANCE)
#undef TESSARINE_DECLARE_FORCED_MATE_INSTANCE

#define TESSARINE_DEFINE_FORCED_MATE_INSTANCE(L, VH, LOG, REG, CAP, D)                       \
  template TNodeResult FindForcedMate<L, VH, LOG, REG, CAP, D>(TChessboard*, std::uint16_t); \
  template TNodeResult FindForcedMateOnSharedList<L, VH, LOG, REG, CAP, D>(TChessboard*, TSharedMoveList*);
