#pragma once
// Putting a kept heuristic snapshot back on a board: an analysis or the
// heuristics dialog starts from the settings the solve's root chose.

#include "board/chessboard.h"
#include "problem/heuristic_snapshot.h"

struct TChessProblem;

// False for an empty snapshot. Restores the problem's safe mode and
// quicker-mate depth first; false when the problem's start position is not
// the snapshot's (edited since). Otherwise restores the SH_ word and key,
// the context settings, the board's kept-blocked list (each root square
// followed to where its man stands now), the key line and diagonal, and the
// key-figure-is-a-rook flag; true.
bool RestoreHeuristicState(const THeuristicSnapshot* snapshot, TChessboard* board);
// False without a snapshot; else RestoreHeuristicState and its answer.
bool ApplyKeptHeuristicState(TChessProblem* problem, TChessboard* board);
