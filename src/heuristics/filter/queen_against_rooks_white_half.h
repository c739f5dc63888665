#pragma once
// The White half of the small queen-against-rooks search: White, with a
// queen, wins Black's rook or mates within a number of moves, each White
// move a check or a threat of mate in one. Moves are made on the board's
// child slots; the board is handed back unchanged. A heuristic judgement,
// never a proof.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White to move, moves: White moves still to make. False without a White
// queen and when a pause, request or stop is aimed at this thread. With one
// move: false against a Black queen or two rooks, true without a Black
// rook, true against one rook that White takes safely or when White mates
// in one. With more: true when some White move takes the rook keeping a
// queen safe (or a second queen), or checks or threatens mate in one and
// every Black reply loses within one move less.
bool CanWhiteWinRookWithQueen(TChessboard* board, std::uint16_t moves);

// The same search; on success the first White move of the win is written
// to found (when given).
bool FindWhiteMoveWinningRookWithQueen(TChessboard* board, std::uint16_t moves, TMove* found);
