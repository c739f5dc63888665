#pragma once
// Texts of the progress panel's header beside the pass: the thread figure
// of a solve and, while the header is hovered, the names of the active
// special heuristics in the colours that tell how the forced-mate search
// uses them.

#include <cstdint>
#include <string>
#include <vector>

#include "search/progress_snapshot.h"

struct TChessboard;

// " Thrds=" + the root threads still running, then "*" + t once per
// multithreading level after the first (t: the previous root thread count
// when it is set and smaller, else the root thread count), then "+" + the
// running scheduler workers when there are any.
std::string ThreadsFigureText(int rootThreads, int finishedRootWorkers, int levels, int previousThreadCount,
                              int runningLevelWorkers);

struct THeuristicRun {
  std::string m_sName;
  std::uint32_t m_uColour;  // COLORREF
};

// One run per set bit of the word, lowest first, coloured by the forced-mate
// parameters of the search; each bit's detail comes from the board's search
// context and problem (none without a board).
std::vector<THeuristicRun> HeuristicRuns(std::uint32_t word, const TForcedMateRunView& forcedMate,
                                         const TChessboard* board = nullptr);
