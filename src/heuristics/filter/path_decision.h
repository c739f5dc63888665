#pragma once
// The rule that sends a node of the candidate filter to the evaluation path
// (a one-move look-ahead of every candidate) or to the heuristic path (a
// chain of chess rules). It reads the board and the node facts computed
// before it, and may clear node flag 0x4 for its retry.

#include <cstdint>

#include "heuristics/filter/filter_call.h"

enum class TFilterPath : std::uint8_t { Evaluation, Heuristic };

TFilterPath DecideFilterPath(TFilterCall& call);

// The wrong-bishop rook-pawn pattern: bishops and pawns against pawns with
// the White pawns on a rook file whose promotion square the bishops do not
// cover, blocked by Black pawns.
bool IsWrongBishopRookPawnPattern(const TChessboard* board);
