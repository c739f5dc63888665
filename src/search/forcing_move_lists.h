#pragma once
// Forcing White moves for the node generator: the moves after which every
// Black reply allows a short mate (by a mate-in-two oracle or by the
// quicker-mate probe), and a full-width mate in four that names its first
// move. Replies that only take Black's last move back, or return to its
// square, are judged by shortcuts instead of being searched.

#include <cstdint>

#include "board/chessboard.h"
#include "board/move.h"

// White to move: the White moves (in generation order) after which every
// Black reply allows a mate within two more moves (a mate in one when one
// ply is left after the reply); out needs room for MAX_MOVES. A move that
// leaves Black without a legal reply counts only when it mates.
std::uint8_t ListWhiteMovesForcingMateInThree(TChessboard* board, TMove* out);

// The same with the quicker-mate probe at the problem's depth setting as
// the final test of a reply.
std::uint8_t ListWhiteMovesForcingQuickerMate(TChessboard* board, TMove* out);

// White to move: 1 when White mates within four moves (within the plies
// left when fewer than 7), else 0. On 1 the search context's found-move
// field holds the first mating White move. The verdict at 7 plies is stored
// in the temporary register under its store gate.
std::uint8_t FindMateInFourMove(TChessboard* board);
