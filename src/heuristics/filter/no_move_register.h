#pragma once
// The precalculated no-move data: one data file, read through a register
// of the position type of the board that asks. A register answers only
// boards of its own type, so each type the probe meets gets its own,
// loaded once for the process; a type whose load failed is not tried again
// until the next solve.

#include <string>

#include "board/chessboard.h"
#include "board/global_register.h"

// The data file, relative to the folder (the working directory by default).
inline constexpr const char* NO_MOVE_PRECALC_FILE = "CustomPrecalc/P_no_move.precalc.lz4";

// The no-move register for the board's position type, loading it on first
// use; null when the board has no type or the data cannot be had for it.
// The register stays loaded until the process ends (or the folder changes).
const TGlobalRegister* GetNoMoveRegister(const TChessboard* board);

// A new solve tries again the types whose load failed.
void ForgetNoMoveLoadFailures();

// The folder the data file is read from ("" the working directory); every
// register loaded and every failure noted before is forgotten. Never while
// a search runs: the registers it hands out go with them.
void SetNoMovePrecalcFolder(const std::string& folder);
