#pragma once
// TRootSolveHooks: the root of the search, for the problem layer's
// heuristics query. The search installs it; asking without it is an error
// (search_hooks.h).

struct TChessboard;

struct TRootSolveHooks {
  // The root's preparation alone (White to move, the board a start board
  // with its problem): leaves the chosen heuristics in the SH_ word.
  void (*ChooseRootSpecialHeuristics)(TChessboard* board);
};
