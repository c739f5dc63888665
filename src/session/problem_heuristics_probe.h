#pragma once
// The heuristics the root of a solve would choose for a problem, asked
// without solving it (the defence analysis of a shown position).

#include <cstdint>

#include "board/search_context.h"
#include "problem/chess_problem.h"

// The SH_ word the root would choose for the problem, found on a copy of it.
// With a context whose key White figure is unset, the probe's key figure
// (square and the two bytes after it) is copied into it. 0 on any failure.
std::uint32_t ProbeProblemHeuristics(const TChessProblem* problem, TSearchContext* context);
