#pragma once
// The window's analyses of a position reached on the board, started by the
// solve command for what is shown: Black's best defence (Black to move), the
// position analysis (White to move) and the engine's move in a move task.
// Each runs on a thread of its own (analysis_thread_runs.h); its result is
// reported on the GUI thread: the status line, the move played on the board
// and, in the play of command 164, the analysis of the next position. A stop
// ends it with "Analysis stopped by user" or with what it proved, and no box.
// GUI thread.

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// Black to move: the quick analysis (single solution) or the more exact one.
void StartDefenceAnalysis(TChessProblem* problem, TChessboard* board, bool quick);

// White to move: the first key (single solution) or every key.
void StartPositionAnalysis(TChessProblem* problem, TChessboard* board, bool allSolutions);

// A move task: the engine's move on the shown board. Nothing while one runs.
void StartMoveTask(TChessProblem* problem);
