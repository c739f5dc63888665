#pragma once
// Mate in three and four: full width over White's moves, Black's replies as
// the reduced reply scorer leaves them, each reply answered by the next
// shorter solver. Verdicts are shared with every search through the
// problem's temporary register (under 5 and 7 plies).
//
// Two pairs: the plain one probes the register's main table only and uses
// the scorer's forced-mate form; the twin, used by the candidate filter,
// looks the board up under its heuristics and uses the scorer's plain form.

#include "board/chessboard.h"

// White to move: a mate within three moves (5 plies), or within the plies
// left when fewer remain (4 plies ask for a mate within 3). The board is
// unchanged; its child slots are overwritten.
bool IsWhiteMateInThree(TChessboard* board);
// A mate within four moves (7 plies); fewer than 7 plies go to
// IsWhiteMateInThree.
bool IsWhiteMateInFour(TChessboard* board);

bool IsWhiteMateInThreeTwin(TChessboard* board);
bool IsWhiteMateInFourTwin(TChessboard* board);
