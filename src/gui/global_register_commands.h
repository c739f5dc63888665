#pragma once
// The window's commands on the global register of the shown position's
// type: what is loaded, the stored value of the shown position, and the
// positions of its register one by one, by index or through those of its
// longest mate. Every register taken is handed back before these return.
// GUI thread only.

#include <cstdint>
#include <string>

// The shown board's men become the 64 squares (its summary recomputed, the
// replay list of moves dropped, the window's pin and painting refreshed).
void PutSquaresOnShownBoard(const std::uint8_t* squares);

// Command 180: the memory in use and the loaded registers, in a box.
void ShowGlobalRegisterStatus();
std::string GlobalRegisterStatusText();

// Command 175: the stored mate length and the index of the shown position
// on the status line.
void ShowPositionInfo();

// Commands 181 and 182: the shown board becomes the next (+1) or previous
// (-1) index of its register that is a position; past either end it stays.
void StepPositionOfType(int step);

// Command 205: the shown board becomes the position of a decimal index. A
// text that is no unsigned 64-bit number (empty, other characters, too
// many digits) gets "Expected a integer number".
void PastePositionByIndex(const std::string& text);

// Commands 173 and 174: the next or previous position of the longest mate
// of the shown type, at the problem's start only.
void StepMaxMatePosition(bool previous);
// Forgets the walk, so that the next step starts it afresh.
void ResetMaxMateWalk();
