#pragma once
// The solve the window's solving thread runs for the start position of a
// problem: the keys it proved and the milliseconds it took.

#include <cstdint>
#include <vector>

#include "board/move.h"

struct TChessProblem;

// Runs on the solving thread. The problem's control block must hold no
// stop (the caller sets it running before the thread starts). Exceptions of
// the engine pass through.
void RunWindowSolve(TChessProblem* problem, bool allSolutions, std::vector<TMove>& keys, std::uint64_t& elapsedMs);
