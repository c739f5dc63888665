#pragma once
// The relaxation of the special heuristics between the passes of a solve:
// one weaker set per call, in a fixed order (the doubtful heuristics first,
// the forced mate level by level, the edge heuristics of the Black king
// through their weaker forms), until the word is empty and the next pass is
// the exact one.

#include <cstdint>

#include "board/chessboard.h"
#include "board/relaxation_hooks.h"

// Results of TryRelaxSpecialHeuristics.
inline constexpr std::int8_t RELAX_NOTHING_LEFT = 0;
inline constexpr std::int8_t RELAX_WEAKENED = 1;
inline constexpr std::int8_t RELAX_WEAKENED_BY_TIME = -1;

// The time rule: a pass that began within this many milliseconds of the
// root's start may raise the forced-mate level once more; near it the
// decision is written to the program log.
inline constexpr std::uint64_t RELAX_TIME_LIMIT_MS = 1000;
inline constexpr std::uint64_t RELAX_TIME_NOTE_FROM_MS = 800;
inline constexpr std::uint64_t RELAX_TIME_NOTE_TO_MS = 1200;

// One relaxation step on the board's SH_ word and parameters, the key
// recomputed. On Black's move the parent (White to move) is relaxed and its
// word taken. Beyond the last pass index the word is cleared: the exact
// pass ends every relaxation.
std::int8_t TryRelaxSpecialHeuristics(TChessboard* board);

// The steps TryRelaxSpecialHeuristics takes from the board until nothing
// is left; the board, its context's state, the problem's safe mode and pass
// ticks are put back afterwards.
TRelaxationStepCounts CountHeuristicRelaxationSteps(TChessboard* board, bool stopWhenEdgeHeuristicsGone);

// The forced mate's initial pass under the wider edge heuristic: the word is
// kept to return to and the edge heuristics widened. True when it applies.
bool RelaxKingEdgeHeuristics(TChessboard* board);

// The relaxation log line ("BEFORE" or "AFTER "), written when the solve's
// settings ask for it.
void LogTryRelaxSpecialHeuristics(const TChessboard* board, bool before);
