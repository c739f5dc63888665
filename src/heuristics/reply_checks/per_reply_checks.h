#pragma once
// The special-heuristic checks of one Black reply, as the heuristics'
// entry calls them (heuristics/heuristics_entry_table.h) and as the window's
// diagnostic command asks them for the shown board: one block per special
// heuristic on the board, in a fixed order, then closing checks of White's
// material (reply_check_blocks.h, closing_material_checks.h).

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// Board: after the Black reply, White to move; reply: the entry in the
// caller's list, or null (the blocks write their marks into it). 0 no
// objection, 1 doubtful (the reply refutes White's move in this pass), 2
// White has lost the line (mated by the reply, or too little to mate), 255
// no objection though a nested search reached no decision. A board whose
// SH_ word is 0 is not judged at all (0): the exact search takes no verdict
// of the heuristics. The logged instance also names the deciding check in
// the moves log's reason field when it answers 1 or 2 (not for the check
// gate).
std::uint8_t IsMateDoubtfulAfterBlackMove(TChessboard* board, TMove* reply);
std::uint8_t IsMateDoubtfulAfterBlackMoveLogged(TChessboard* board, TMove* reply);
