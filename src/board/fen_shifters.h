#pragma once
// Shifting the piece placement of a FEN text one square up, down, right or
// left. The out count receives the number of men pushed off the board.

#include <cstdint>
#include <string>

// Every man one rank up; the eighth rank falls off. Empty text without '/'.
std::string ShiftFenUp(const std::string& placement, std::uint8_t* removed);
// Every man one rank down; the first rank falls off. Empty text without '/'.
std::string ShiftFenDown(const std::string& placement, std::uint8_t* removed);
// Every man one file right; the h-file falls off.
std::string ShiftFenRight(const std::string& placement, std::uint8_t* removed);
// Every man one file left; the a-file falls off.
std::string ShiftFenLeft(const std::string& placement, std::uint8_t* removed);
