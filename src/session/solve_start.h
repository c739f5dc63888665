#pragma once
// The start of a solve, written once for every caller: the session's solve,
// the console's forced-mate root search and the window's survey of a
// problem's heuristics.

#include <cstdint>

#include "board/chessboard.h"
#include "problem/chess_problem.h"

enum class TSolveStart : std::uint8_t {
  Search,  // a search follows (its root prepares the root moves itself)
  Survey,  // the root's preparation alone: the heuristics a solve would choose
};

// Ties a board of the problem to its solve: its search context, with the
// forced-mate layer's root whatever the program installed, the problem and
// its control block. The start of a solve and of an analysis of a later
// position begin with it.
void AttachBoardToSolve(TChessboard* board, TChessProblem* problem);

// Prepares the problem's start board for a solve (AttachBoardToSolve), the
// position set up at the problem's plies; sizes
// the problem's temporary register for those plies and the memory limit;
// and for a survey runs the root's preparation alone, which leaves the
// heuristics a solve would choose in the start board's SH_ word (a start
// too shallow to prepare keeps its word). Returns the start board. Throws
// ChessException for a start position that cannot be set up.
TChessboard* StartSolve(TChessProblem* problem, TSolveStart start);
