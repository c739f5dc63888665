#pragma once
// The engine's own move in a problem without stipulation (a move task): a
// one-ply search over the moves of the side to move, scored by material, by
// what the opponent can then win by captures and, in the opening, by a
// small positional term. A move that mates at once is always chosen. It
// never runs the mate search.

#include <cstdint>

#include "board/chessboard.h"
#include "board/figure_codes.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// The attackers of an exchange list that can take part: a pinned one does
// not, nor one behind it.
std::uint8_t EffectiveAttackerCount(const std::uint8_t* list, std::uint8_t count);

// No figure of the colour (WHITE or BLACK) stands en prise: attacked by a
// cheaper man, or by more effective attackers than defenders.
bool NoFigureEnPrise(const TChessboard* board, TFigureCode colour);

// The material the side to move can win by captures (at least 0), each
// capture answered by the other side's best capture. Uses the child slots.
int WhiteCaptureGain(TChessboard* board);
int BlackCaptureGain(TChessboard* board);

// The score of the position after the move (the board after it), for the
// side that made it.
int EvaluateMoveForMoveTask(TChessboard* after, TMove move);

// Chooses the move of the side to move on the board and appends it to the
// list (not when the list holds an equal move and its no-duplicates flag is
// set); nothing when no move can be made. The first of equal scores wins.
// The board's search mode becomes 2; its child slots are overwritten.
void ChooseMoveForMoveTask(TChessboard* board, TMoveList& moves);
