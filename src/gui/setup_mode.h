#pragma once
// Switching the shown board between setup mode (clicks put men on squares
// and take them off the start board) and move mode (clicks play moves), and
// the status line of a set-up position. Command 137 and the hand tool.

// Leaves setup mode (checking the start position) or enters it; false when
// the start position was refused or setup mode was entered.
bool ToggleSetupMode();

// "White+Black" men counts of the board in the status line.
void ShowSetupStatus();
