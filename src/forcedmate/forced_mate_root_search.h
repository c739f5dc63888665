#pragma once
// The forced-mate root search alone, without the full search behind it:
// every legal first move of White is tried with the forced-mate root at a
// level (and, when a relax count is given, at each higher level in turn for
// the moves not proven yet). It proves keys and nothing else: a move it
// does not prove may still mate, so it never says "no solution". A move the
// forced-mate root proves is searched again with every Black reply before
// it counts as a key.

#include <cstdint>
#include <vector>

#include "board/move.h"
#include "problem/chess_problem.h"

struct TForcedMateRootSearchSettings {
  int m_iLevel = 0;       // 0 to 9
  int m_iRelaxCount = 0;  // levels added one at a time; level + count is at most 9
  unsigned m_uThreads = 1;
  bool m_bAllSolutions = false;  // else the search ends at the first key
};

struct TForcedMateRootSearchResult {
  std::vector<TMove> m_vKeys;  // in the order proven
  bool m_bStopped = false;     // a stop ended it; the keys are what was proven before
};

// Throws std::invalid_argument for settings outside their ranges.
void CheckForcedMateRootSearchSettings(const TForcedMateRootSearchSettings& settings);

// Solves the start position (White to move, its problem's plies) with the
// forced-mate root under SH_FINDFORCEDMATE alone (VerifyHeuristics 0). The
// start board is the one the start of a solve prepared (session/solve_start.h:
// its search context, problem, control block and temporary register).
// Throws std::invalid_argument for settings outside their ranges.
TForcedMateRootSearchResult SearchForcedMateRootMoves(TChessboard* start,
                                                      const TForcedMateRootSearchSettings& settings);
