#pragma once
// The solve the window's solving thread runs for the start position of a
// problem: the keys it proved and the milliseconds it took.

#include <cstdint>
#include <vector>

#include "board/move.h"

struct TChessProblem;

// Runs on the solving thread, after the window prepared the pass
// (PrepareSolvePass) on the GUI thread: SolveSession with the window as its
// host, or the brute-force or hybrid run (bruteForceMode 1 or 2, or the
// problem's option). cut tells a run that a stop ended with something asked
// left unproven (the engine's own record, not a clock's). elapsedMs is the
// final reading of the problem's clock, which stops with the solve. Exceptions
// of the engine pass through.
void RunWindowSolve(TChessProblem* problem, std::uint8_t bruteForceMode, bool storedResultMode,
                    std::vector<TMove>& keys, std::uint64_t& elapsedMs, bool& cut);
