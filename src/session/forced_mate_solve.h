#pragma once
// The console's forced-mate root search (solve --forced-mate): the start of
// a solve (solve_start.h), then the forced-mate root alone
// (forcedmate/forced_mate_root_search.h).

#include "forcedmate/forced_mate_root_search.h"
#include "problem/chess_problem.h"

// Throws std::invalid_argument for settings outside their ranges (before
// anything is set up) and ChessException for a start position the search
// refuses.
TForcedMateRootSearchResult SolveWithForcedMateRoot(TChessProblem* problem,
                                                    const TForcedMateRootSearchSettings& settings);
