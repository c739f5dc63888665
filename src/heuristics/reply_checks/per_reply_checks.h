#pragma once
// The special-heuristic checks of one Black reply, as the heuristics'
// entry calls them (heuristics/heuristics_entry_table.h) and as the window's
// diagnostic command asks them for the shown board.
//
// TODO(per-reply special-heuristic checks): IsMateDoubtfulAfterBlackMove
// with its blocks and closing material checks, and its moves-log twin, and
// the search for the figures not to unblock that locks them at the root
// (THeuristicParameters' locked counts). Until they are built no reply is
// objected to and nothing is locked. The position predicates that their own
// versions replace were built from the short contracts their callers rely
// on (predicates/mate_threat_services.h: HasFlaggedBlackReply reads the
// make-move's doubt, not yet the checks' marks); the quicker-mate probe's
// test with other Black pieces (search/quicker_mate_further_tests.cpp)
// waits for the Black pieces the checks leave free at the root.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Board: after the Black reply, White to move; reply: the entry in the
// caller's list, or null. 0 no objection, 1 doubtful, 2 White has lost the
// line, 255 undecided.
std::uint8_t IsMateDoubtfulAfterBlackMove(TChessboard* board, TMove* reply);
std::uint8_t IsMateDoubtfulAfterBlackMoveLogged(TChessboard* board, TMove* reply);
