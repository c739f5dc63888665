#pragma once
// The brute-force run (no special heuristic, all solutions, many settings
// replaced) and the hybrid run (first one solution with the heuristics, then
// the brute-force run keeping the register of the first phase). Each phase
// is one SolveSession with a TSolveOverrides record hung on the problem.

#include <cstdint>

#include "problem/chess_problem.h"
#include "problem/solve_overrides.h"
#include "session/solve_session.h"

// Brute-force modes of a start request: 1 brute force, 2 hybrid.
inline constexpr std::uint8_t BRUTE_FORCE_RUN = 1;
inline constexpr std::uint8_t HYBRID_BRUTE_FORCE_RUN = 2;

// The overrides of the hybrid run's first phase and of the brute-force phase.
TSolveOverrides FirstPhaseOverrides();
TSolveOverrides BruteForcePhaseOverrides();

// Runs the problem's brute-force or hybrid run (mode 2 or the problem's
// HybridBruteForce option: hybrid). args are those of SolveSession; the
// elapsed time is the sum of both phases. During a regression test the
// result is empty and nothing runs. A problem's ResetSolveDisplay hook, when
// given, runs before the brute-force phase (the window shows the start
// position again and empties its progress rows).
TMoveList HybridBruteForceSolve(TChessProblem* problem, std::uint8_t bruteForceMode, TMoveList& result,
                                const TSolveSessionArgs& args, void (*resetSolveDisplay)(TChessProblem*) = nullptr);
