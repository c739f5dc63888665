#pragma once
// The instances of FindForcedMate that exist, one X(level, VerifyHeuristics,
// LogMoves, UseTemporaryRegister, CapDepthAfterQueenMove, depth) each,
// grouped by (level, LogMoves) cell so that each cell compiles on its own
// (forced_mate_instances_cell.cpp.in).
//
// The grid is every level, VerifyHeuristics value, log, register switch,
// queen cap and depth 9, 11 or 32767: 720 instances, 36 per cell. The
// searches start only some of them: the root loops' children (register
// on, no queen cap; depth 9 at levels 0 to 6 and 11 at levels 7 to 9 with
// a negative problem depth, 32767 with a set one; both logs, all three
// VerifyHeuristics values) and the level-2 first try of levels 7 to 9
// with its level-3 retry at depth 11. The rest of the grid (the register
// off or the queen cap on) is reached only by the worker dispatch, from a
// record no spawner of this program writes; TESSARINE_FM_FULL_GRID 0
// leaves it out (sanitizer and debug builds), and the dispatch then throws
// its "no implementation" error for those keys.
//
// Outside the grid: the per-reply checks' nodes (level 0 depth 0 with the
// queen cap and its level-3 retry; level 3 depth 3), the root loops' first
// try (level 2, depths -11 and -32767) and the one-move evaluation's
// (levels 2 and 3, depth 7, store only; these have no spawner).

#include "forcedmate/forced_mate_node.h"

#ifndef TESSARINE_FM_FULL_GRID
#define TESSARINE_FM_FULL_GRID 1
#endif

#define TESSARINE_FM_EVERY_VH(X, L, LOG, REG, CAP, D) \
  X(L, 1, LOG, REG, CAP, D) X(L, 0, LOG, REG, CAP, D) X(L, 255, LOG, REG, CAP, D)

// The 36 grid instances of a cell.
#define TESSARINE_FM_GRID_DEPTHS(X, L, LOG, REG, CAP) \
  TESSARINE_FM_EVERY_VH(X, L, LOG, REG, CAP, 9)       \
  TESSARINE_FM_EVERY_VH(X, L, LOG, REG, CAP, 11) TESSARINE_FM_EVERY_VH(X, L, LOG, REG, CAP, 32767)
#define TESSARINE_FM_GRID_CELL(X, L, LOG)       \
  TESSARINE_FM_GRID_DEPTHS(X, L, LOG, 1, false) \
  TESSARINE_FM_GRID_DEPTHS(X, L, LOG, 0, false) \
  TESSARINE_FM_GRID_DEPTHS(X, L, LOG, 1, true) TESSARINE_FM_GRID_DEPTHS(X, L, LOG, 0, true)

// The grid instances of a cell that the searches start.
#define TESSARINE_FM_STARTED(X, L, LOG, D) \
  TESSARINE_FM_EVERY_VH(X, L, LOG, 1, false, D) TESSARINE_FM_EVERY_VH(X, L, LOG, 1, false, 32767)
#define TESSARINE_FM_STARTED_0_false(X) TESSARINE_FM_STARTED(X, 0, false, 9)
#define TESSARINE_FM_STARTED_0_true(X) TESSARINE_FM_STARTED(X, 0, true, 9)
#define TESSARINE_FM_STARTED_1_false(X) TESSARINE_FM_STARTED(X, 1, false, 9)
#define TESSARINE_FM_STARTED_1_true(X) TESSARINE_FM_STARTED(X, 1, true, 9)
// The first try of levels 7 to 9 and its level-3 retry, without the log.
#define TESSARINE_FM_STARTED_2_false(X) \
  TESSARINE_FM_STARTED(X, 2, false, 9) TESSARINE_FM_EVERY_VH(X, 2, false, 1, false, 11)
#define TESSARINE_FM_STARTED_2_true(X) TESSARINE_FM_STARTED(X, 2, true, 9)
#define TESSARINE_FM_STARTED_3_false(X) \
  TESSARINE_FM_STARTED(X, 3, false, 9) TESSARINE_FM_EVERY_VH(X, 3, false, 1, false, 11)
#define TESSARINE_FM_STARTED_3_true(X) TESSARINE_FM_STARTED(X, 3, true, 9)
#define TESSARINE_FM_STARTED_4_false(X) TESSARINE_FM_STARTED(X, 4, false, 9)
#define TESSARINE_FM_STARTED_4_true(X) TESSARINE_FM_STARTED(X, 4, true, 9)
#define TESSARINE_FM_STARTED_5_false(X) TESSARINE_FM_STARTED(X, 5, false, 9)
#define TESSARINE_FM_STARTED_5_true(X) TESSARINE_FM_STARTED(X, 5, true, 9)
#define TESSARINE_FM_STARTED_6_false(X) TESSARINE_FM_STARTED(X, 6, false, 9)
#define TESSARINE_FM_STARTED_6_true(X) TESSARINE_FM_STARTED(X, 6, true, 9)
#define TESSARINE_FM_STARTED_7_false(X) TESSARINE_FM_STARTED(X, 7, false, 11)
#define TESSARINE_FM_STARTED_7_true(X) TESSARINE_FM_STARTED(X, 7, true, 11)
#define TESSARINE_FM_STARTED_8_false(X) TESSARINE_FM_STARTED(X, 8, false, 11)
#define TESSARINE_FM_STARTED_8_true(X) TESSARINE_FM_STARTED(X, 8, true, 11)
#define TESSARINE_FM_STARTED_9_false(X) TESSARINE_FM_STARTED(X, 9, false, 11)
#define TESSARINE_FM_STARTED_9_true(X) TESSARINE_FM_STARTED(X, 9, true, 11)

// The instances outside the grid, all without the log.
#define TESSARINE_FM_OUTSIDE_0_false(X) X(0, 0, false, 1, true, 0)
#define TESSARINE_FM_OUTSIDE_2_false(X)             \
  TESSARINE_FM_EVERY_VH(X, 2, false, 1, false, -11) \
  TESSARINE_FM_EVERY_VH(X, 2, false, 1, false, -32767) X(2, 1, false, FM_REGISTER_STORE_ONLY, false, 7)
#define TESSARINE_FM_OUTSIDE_3_false(X) \
  X(3, 0, false, 1, true, 0) X(3, 0, false, 1, false, 3) X(3, 1, false, FM_REGISTER_STORE_ONLY, false, 7)
#define TESSARINE_FM_OUTSIDE_NONE(X)
#define TESSARINE_FM_OUTSIDE_0_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_1_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_1_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_2_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_3_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_4_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_4_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_5_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_5_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_6_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_6_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_7_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_7_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_8_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_8_true TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_9_false TESSARINE_FM_OUTSIDE_NONE
#define TESSARINE_FM_OUTSIDE_9_true TESSARINE_FM_OUTSIDE_NONE

// One cell's instances; L and LOG are literal tokens (0 to 9, false/true).
#if TESSARINE_FM_FULL_GRID
#define TESSARINE_FM_CELL(X, L, LOG) TESSARINE_FM_GRID_CELL(X, L, LOG) TESSARINE_FM_OUTSIDE_##L##_##LOG(X)
#else
#define TESSARINE_FM_CELL(X, L, LOG) TESSARINE_FM_STARTED_##L##_##LOG(X) TESSARINE_FM_OUTSIDE_##L##_##LOG(X)
#endif

#define TESSARINE_FM_LEVEL(X, L) TESSARINE_FM_CELL(X, L, false) TESSARINE_FM_CELL(X, L, true)

// clang-format off
#define TESSARINE_FORCED_MATE_INSTANCES(X) \
  TESSARINE_FM_LEVEL(X, 0) TESSARINE_FM_LEVEL(X, 1) TESSARINE_FM_LEVEL(X, 2) TESSARINE_FM_LEVEL(X, 3) \
  TESSARINE_FM_LEVEL(X, 4) TESSARINE_FM_LEVEL(X, 5) TESSARINE_FM_LEVEL(X, 6) TESSARINE_FM_LEVEL(X, 7) \
  TESSARINE_FM_LEVEL(X, 8) TESSARINE_FM_LEVEL(X, 9)
// clang-format on

#define TESSARINE_DECLARE_FORCED_MATE_INSTANCE(L, VH, LOG, REG, CAP, D)                             \
  extern template TNodeResult FindForcedMate<L, VH, LOG, REG, CAP, D>(TChessboard*, std::uint16_t); \
  extern template TNodeResult FindForcedMateOnSharedList<L, VH, LOG, REG, CAP, D>(TChessboard*, TSharedMoveList*);
TESSARINE_FORCED_MATE_INSTANCES(TESSARINE_DECLARE_FORCED_MATE_INSTANCE)
#undef TESSARINE_DECLARE_FORCED_MATE_INSTANCE

#define TESSARINE_DEFINE_FORCED_MATE_INSTANCE(L, VH, LOG, REG, CAP, D)                       \
  template TNodeResult FindForcedMate<L, VH, LOG, REG, CAP, D>(TChessboard*, std::uint16_t); \
  template TNodeResult FindForcedMateOnSharedList<L, VH, LOG, REG, CAP, D>(TChessboard*, TSharedMoveList*);
