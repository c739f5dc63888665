#pragma once
// The board of a register's position index: the kings and men of the index
// on an otherwise empty board, White king in the register's canonical area.

#include <cstdint>

#include "board/chessboard.h"
#include "board/global_register.h"

// Clears the squares and places the kings and men of the index, with the
// kings' file and rank fields and White's piece lists (two rooks, bishops
// and knights and one queen; a further man of a kind overwrites the kind's
// last entry). False, leaving a partly set board, when the index names no
// position. Every other field (counts, checkers, flags) is the caller's.
bool SetPositionFromIndex(const TGlobalRegister& reg, std::uint64_t index, TChessboard* board);
// The same without White's piece lists, which keep their old contents.
bool SetSquaresFromIndex(const TGlobalRegister& reg, std::uint64_t index, TChessboard* board);
