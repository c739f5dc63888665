#pragma once
// A short forcing search for a White material win: White tries every move,
// Black answers with every reply, and a line succeeds once White is two
// points up after Black's best recapture or promotion in a position the
// caller accepts. Moves are made on the board's child slots; the board is
// handed back unchanged.

#include "board/chessboard.h"

// The caller's test of a position in which White has come out ahead
// (Black to move).
using TMaterialWinAccept = bool (*)(TChessboard* board);

// plies: half-moves still to search, odd with White to move, even with
// Black to move; balance: White's gain along the line so far, in
// FigureValueByType points (a promotion counts the new figure less two for
// White, less one for Black; a White pawn lost on the seventh rank counts
// two). With White to move true when some move succeeds at once or leads
// to a success one ply deeper; with Black to move true when every legal
// reply leaves White successful (a reply cut as doubtful fails; no reply
// succeeds only when Black is mated). Nothing is accepted without accept.
bool CanWhiteWinMaterialByForce(TChessboard* board, int plies, int balance, TMaterialWinAccept accept);
