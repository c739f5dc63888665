#pragma once
// What every root driver does alike with its moves and its keys: the root
// move list, the stop rules of the run options and the report of a key.

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// White's moves at the root: the evasions when the king is in check, else
// every White man's moves square by square (a1 to h8).
int GenerateRootMoves(const TChessboard* board, TMove* list);

// The solve stops at its first key (every mode but "all solutions"); false
// without a problem.
bool IsFirstSolutionMode(const TChessProblem* problem);

// The run options' stop at a dual, a third or a fourth key is reached by
// the keys found; false without a problem or a list.
bool StopRuleMet(const TChessProblem* problem, const TMoveList* found);

// Tells the problem's found-so-far callback of a key, with its text on the
// root board; nothing without a problem or a callback.
void ReportFoundMove(TChessProblem* problem, const TChessboard* board, TMove move);

// Lists the move among the problem's preferred first moves unless it is
// there (from, to and promotion kind), and publishes it as a proven key.
void AddPreferredFirstMove(TChessProblem* problem, TMove move);

// Publishes a key the root has proven to the problem's hint-move queue, when
// the pass has one and the queue does not hold the move yet. A root records
// the key as decided before it publishes it: a thread that stops its line
// for a published key leaves the move to that record.
void PublishProvenKey(TChessProblem* problem, TMove move);
