#pragma once
// Mate in two: every White move (the evasions when in check) against every
// Black reply, each reply to be answered by a mate in one. With its own
// register probe and store of the verdict under 3 plies.

#include "board/chessboard.h"

// White to move: true when White mates within two moves and within the
// plies left (a board with 1 or 2 plies is asked for a mate in one). A
// reply that Black's make-move declares doubtful defeats the White move; a
// White move that leaves Black no legal reply mates only when Black is in
// check. The board is unchanged; its child slots are overwritten.
bool IsWhiteMateInTwo(TChessboard* board);
