#pragma once
// When the heuristic path starts the root mate probe of the capture-knight
// heuristic, and when the precalculated data make it unnecessary.

#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/heuristic_path_state.h"

enum class TRootProbeDecision : std::uint8_t {
  NotAsked,    // not the root, Black pawns, or not exactly one White figure
  Run,         // the probe runs
  DataCovers,  // the precalculated data answer the node: flagged, no probe
};

TRootProbeDecision DecideRootMateProbe(const TChessboard* board);

// Runs the decision at the path's set-up: flags the node when the data
// cover it, or runs the probe and keeps its first move.
void ConsiderRootMateProbe(TChessboard* board, THeuristicFacts& f);
