#pragma once
// The facts about the scorer's node that do not depend on the reply: the
// call facts once per call, the pass facts at the start of every pass over
// the replies. The node is left as it was found.

#include <cstdint>

#include "board/chessboard.h"
#include "heuristics/scorer/scorer_call.h"

void ComputeCallFacts(TScorerCall& call);
void ComputePassFacts(TScorerCall& call);

// The edge weight of a Black king on the square with the board's edge
// distance, under the node flags: off the edge 1 - distance; on it 3 or 1
// with the light-material flag, 20 or 12 with the few-men flag, else 8 or 4
// (the first in a corner).
std::int8_t KingEdgeWeight(int kingSquare, int edgeDistance, std::uint16_t nodeFlags);

// The rank a captured or threatened kind weighs: FigureRankByType, a bishop
// or knight counting 3 on a board without queens and rooks (and, for the
// capture rank, while no Black pawn is about to promote).
std::uint8_t CaptureRank(const TScorerCall& call, std::uint8_t kind, const TChessboard* board);
std::uint8_t PlainCaptureRank(std::uint8_t kind, const TChessboard* board);
