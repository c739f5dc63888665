/*
 * Chains the settings check, the start of the solve and the root search, which works on whatever
 * that start returns.
 */
#include "session/forced_mate_solve.h"

#include "session/solve_start.h"

TForcedMateRootSearchResult SolveWithForcedMateRoot(TChessProblem* problem,
                                                    const TForcedMateRootSearchSettings& settings) {
  CheckForcedMateRootSearchSettings(settings);
  return SearchForcedMateRootMoves(StartSolve(problem, TSolveStart::Search), settings);
}
