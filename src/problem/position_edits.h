#pragma once
// Edits of a problem's start position as a whole: swap colours, rotate,
// shift, and raise or lower the stipulation. After a change of the men the
// position is checked (an illegal result is accepted: the start-position
// test of the next solve reports it), the solved-positions store is moved to
// the new position, and the description records the edit so that a version
// of a known problem stays recognisable.

#include <cstdint>

#include "board/chessboard.h"

struct TChessProblem;

// Turns the squares upside down (rank r to 7 - r) and swaps the colour of
// every man; the counters are not touched.
// TODO(special-heuristic choice): belongs with the heuristic choice, which
// mirrors positions too; kept here until that exists.
void MirrorBoardSwapColours(TChessboard* board);

// "Swap black and white": the description gains "B&Wh.swapped: " in front,
// again on every swap.
void SwapProblemColours(TChessProblem* problem);

// "Rotate position 90°": a quarter turn clockwise (a1 to a8, a8 to h8). The
// description gains "Rotated 90°: ", which later turns count up to 270°;
// the fourth turn restores the first wording.
void RotateProblemPosition(TChessProblem* problem);

// Step +8 one rank up, -8 one rank down, -7 to 7 that many files (right
// for positive steps); men pushed off the board are lost. Any other step
// changes nothing.
void ShiftProblemPosition(TChessProblem* problem, int step);

// Adds the moves (negative lowers) to the stipulation, kept within 1 to 599
// plies, on the problem and its start board.
void ChangeStipulation(TChessProblem* problem, int moves);
