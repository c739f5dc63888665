#pragma once
// The heuristic path's node facts, worked out once per call before the
// candidate loop. The board is left as it was found.

#include "heuristics/filter/filter_call.h"
#include "heuristics/filter/heuristic_path_state.h"

void ComputeHeuristicFacts(TFilterCall& call, THeuristicFacts& f);

// From this many plies on the route counts are worked out, for the node and
// for each candidate's child.
inline constexpr int HEURISTIC_ROUTE_PLIES = 17;
// The candidate's route counts (left at 255 below that).
void SetCandidateRouteValues(const TChessboard* node, const THeuristicFacts& f, THeuristicCandidate& c);

// Black men on the squares around the square.
int CountBlackMenNextToSquare(const TChessboard* board, int square);

// White's move before the Black move that made the node promoted to a queen.
bool WasLastWhiteMoveQueenPromotion(const TChessboard* node);
