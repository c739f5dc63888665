#pragma once
// What the problem does before each pass of a solve (clearing its per-pass
// indexes, choosing scheduler levels, mode bits, thread count and
// multithreading levels) and the few questions the solve driver and the
// window ask of it before solving.

#include <cstdint>

#include "board/chessboard.h"
#include "platform/engine_host.h"
#include "problem/chess_problem.h"

// Readies the problem for a pass: threadsRequested 0 means none asked for.
// Returns the start board, ready for the pass.
TChessboard* PrepareSolvePass(TChessProblem* problem, std::uint8_t threadsRequested);

// The scheduler levels allowed for the board's depth: with p plies at the
// root and a threshold of 17 (node flag 0x2) or 15, min(r, (p - threshold) / 2)
// above the threshold, else min(r, 0).
std::int16_t SchedulerDepthLimit(const TChessboard* board, std::int16_t requested);

// Applies the problem's own SH_ options to the board, in key order.
void ApplyProblemHeuristicOptions(const TChessProblem* problem, TChessboard* board);

// The note about more than nine queens and pawns of one colour. With a
// window (a host) the note is a Yes/No question and No returns false;
// without one it is printed to the error stream and the answer is true.
bool CheckQueensAndPawns(const TChessProblem* problem, IEngineHost* window);

// The problem's UsePredefinedSettings run option.
bool UsesPredefinedSettings(const TChessProblem* problem);

// Loads the built-in sort indications and solution lines of a known problem
// into its search sort indications; returns the number of variants added.
int ApplyPredefinedSortIndications(TChessProblem* problem);

// The note text in the user's language.
std::string QueensAndPawnsNote();
