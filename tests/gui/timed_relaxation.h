#pragma once
// A forced-mate search whose one further level comes from the relaxation's
// time rule alone, and a clock the test sets, for the listings of the
// relaxation steps (the heuristics dialog, the find search).

#include <cstdint>

#include "board/chessboard.h"
#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_parameters.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/heuristics_layer_hooks.h"

namespace timedrelax {

// The relaxation clock of a test: it shows what the test sets.
inline std::uint64_t g_Now = 0;
inline std::uint64_t Now() { return g_Now; }

// The board (with search context, White to move, three White figures or
// more) searches for a forced mate at level 2 without a budget: only the
// time rule raises the level, when the pass begins within a second of the
// root's start.
inline void UseForcedMateWithTimeStep(TChessboard* board) {
  UseHeuristicsLayerHooks(board);
  TSearchStatePlain& st = StateOf(board);
  WritableHeuristicSettings(st).m_ucRelaxCount = 0;
  WritableHeuristicSettings(st).m_bLetRelaxHeuristics = true;
  WritableForcedMateSettings(st).m_cForcedMateWithOtherHeuristics = 0;
  WritableForcedMateSettings(st).m_bForcedMateCycleTwice = false;
  WritableForcedMateSettings(st).m_bForcedMateInitialEdgePass = false;
  WritableForcedMateSettings(st).m_cForcedMateLevel = 2;
  WritableForcedMateSettings(st).m_ucForcedMateRelaxCount = 0;
  HeuristicParameters(st).m_cForcedMateStartLevel = 2;
  board->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
  board->m_iHeuristicsKey = ComputeHeuristicsKey(board);
}

}  // namespace timedrelax
