#pragma once
// Taking moves back on the shown board and playing them again, the walk
// back to the start position and the new game problem. Moves taken back go
// to the shown problem's redo list. GUI thread only.

#include <string>

#include "board/chessboard.h"

// Takes back the last move made on the shown board (command 150).
// moreFollow shows the board without the tablebase query.
void UndoMove(bool clearStatus, bool moreFollow);

// Plays again the last move taken back (command 151), with what the
// position offers on the status line.
void RedoMove(bool moreFollow);

// Takes back every move down to the start board.
void UndoAllMoves(bool emptyRedo, bool clearStatus);

// Takes back the shown moves until `start` or a root board shows, or a
// move will not come back.
void UndoMovesDownTo(const TChessboard* start, bool clearStatus);

// Command 166: appends a move-sequence problem with the game's initial
// position and shows it.
void NewGameProblem();

// The status text after the shown problem's move made on `child` (White
// moved when whiteMoved): stalemate, White's threat, the mate and its
// quality, or Black's defences.
std::string MovePlayedStatusText(TChessboard* child, bool whiteMoved, bool directMate);
// White to move: "threat: ..." after White's move, the shortest mates White
// would have if Black could pass; empty when there is none, the move mates or
// stalemates, or the board has no search context.
std::string ThreatTextAfterMove(TChessboard* board, TMove move);
