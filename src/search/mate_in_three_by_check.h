#pragma once
// Mate in three whose second White move checks: every White first move (the
// evasions when in check) against every Black reply; a reply is answered by
// a mate in one or, with 2 plies left after it, by a check that leaves
// Black at most two legal replies, each allowing a mate in one. Probes the
// register's main table first and stores what it proved.

#include "board/chessboard.h"

// White to move: true when such a mate exists within the plies left. A
// doubtful reply (Black's make-move) defeats the White move; a White move
// that leaves Black no legal reply mates only when Black is in check. The
// board is unchanged; its child slots are overwritten.
bool IsWhiteMateInThreeByCheckOnSecondMove(TChessboard* board);

// The same test over forcing first moves only: White's checking moves, the
// White king's steps into opposition (kings within three squares) and the
// captures of Black pieces near the Black king. A failure proves nothing
// and stores nothing.
bool IsWhiteMateInThreeByForcingMoves(TChessboard* board);
