#pragma once
// The blocks that the root of a forced-mate search adds to its level's
// candidates: the root threat moves and the root driver's own move.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Every White move (the evasions in check) not among the first `count`
// entries that leaves Black a single defence while threatening mate within
// four moves, or that passes the zugzwang rule. Returns the new count.
std::uint8_t AppendRootThreatMoves(TChessboard* board, std::uint8_t count, TMove* list);

// P just after a White move (Black to move): exactly one Black reply escapes
// White's quick mates (mate in one; within two, or three with a checking
// second move, at a 5-ply cap; mate by checks with single defences within 7
// plies). True with that reply in *out; false for none, for two (out then
// holds the second) or when a reply is declared doubtful.
bool LeavesSingleBlackDefence(TChessboard* board, TMove* out);

// The root move, when no class listed it, make-move accepts it and its
// threat test holds: mate in four when the White king walks from three or
// more squares off the Black king to exactly two, mate in one otherwise.
// Written with all four bytes as handed in. Returns the new count.
std::uint8_t AppendRootMove(TChessboard* board, std::uint8_t count, TMove* list, const TMove& rootMove);
