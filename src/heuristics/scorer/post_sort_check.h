#pragma once
// The last stage of the scorer without the forced-mate switch: after the
// sort it makes the kept replies again and runs short White mate searches
// after them, to find a reply that already decides the node.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"
#include "heuristics/scorer/scorer_call.h"
#include "heuristics/scorer/scorer_result.h"

// The call's result given the kept count of the sorted list: the count, or
// the decision a short mate search after one of the kept replies gives.
TScorerResult RunPostSortCheck(TScorerCall& call, TMove* moves, int kept);

// After a Black reply (White to move): the result of an iterative short
// White mate search to a depth chosen from the line's length, or 0 when the
// line is short, nested, in one-colour play, covered by the global register
// or mated at once. The depth used goes to depthUsed.
int SearchShortMateAfterBlackReply(TChessboard* board, std::uint16_t& depthUsed);

// The Black king reaches, within the steps over squares White does not
// attack, a square with more than three flight squares.
bool CanBlackKingEscapeWithinSteps(TChessboard* board, int steps, int file, int rank);
