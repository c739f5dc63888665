#pragma once
// Switching the shown board between setup mode (clicks put men on squares
// and take them off the start board) and move mode (clicks play moves), and
// the status line of a set-up position. Command 137 and the hand tool.

#include "board/chessboard.h"
#include "board/figure_codes.h"

// Leaves setup mode (checking the start position) or enters it; false when
// the start position was refused or setup mode was entered.
bool ToggleSetupMode();

// "White+Black" men counts of the board in the status line, followed by
// what keeps the position from being solved, if anything.
void ShowSetupStatus();

// Start pressed in setup mode: leaves it (as ToggleSetupMode) when the
// position can be solved; otherwise an error box says why and setup mode
// stays, so that the position can be put right at once. True when left.
bool LeaveSetupModeToSolve();

// Setup mode is about to put `code` on `square` of the board (from `from`,
// -1 from the palette): true, after a box that says why, when the rules
// forbid it (a pawn on the first or last rank, a second king of a colour).
bool RefuseSetupPlacement(const TChessboard* board, int square, TFigureCode code, int from);
