#pragma once
// Shift, rotate and colour swap of the shown problem's start position, each
// one undoable step of the edit history (commands 295, 296, 297, 305, 139
// and 138).

// Offset -1 (a file towards a), +1, +8 (a rank up) or -8.
void ShiftShownProblem(int offset);
void RotateShownProblem();
void SwapShownProblemColours();

// "Analysis pending - position modification is not possible"; the box's
// result.
int ShowModificationRefused();
// The start-position question; true only for OK.
bool AskStartPositionOperation();
