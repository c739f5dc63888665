#pragma once
// The heuristic path's node facts, worked out once per call before the
// candidate loop. The board is left as it was found.

#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/heuristic_path_state.h"

void ComputeHeuristicFacts(TFilterCall& call, THeuristicFacts& f);

// Black men on the squares around the square.
int CountBlackMenNextToSquare(const TChessboard* board, int square);

// White's move before the Black move that made the node promoted to a queen.
bool WasLastWhiteMoveQueenPromotion(const TChessboard* node);
