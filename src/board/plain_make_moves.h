#pragma once
// The make-moves for code outside the search proper (the shown board, the
// solving and analysis threads replaying lines, the stored-variant check):
// the search's own make-moves less the verdicts and pruning rules that only
// the search needs, so that a move is judged by chess legality alone. The
// heuristic bookkeeping on the board (SH_ bits, flags, the global-register
// mark) is kept all the same, because searches continue from these boards.
//
// As for every make-move the caller has copied the parent into its child
// slot and pointed the copy's m_pParent at the parent; the board has at
// least one ply left. A refused move leaves the copy half changed: the
// caller discards it. Byte 3 of the move is written (1 for en passant).

#include "board/chessboard.h"
#include "board/move.h"

// MakeWhiteMove without the single-queen-mate king rule, the knight-ending
// and bare-king refusals, and the locked-area bishop lifted at the root.
bool MakeWhiteMovePlain(TChessboard* board, TMove& move);

// MakeBlackMove that answers only made or refused: the legality test always
// runs (the flag exists for symmetry and is ignored), no line is declared
// doubtful, and only a pass clears the ply-bound entry.
bool MakeBlackMovePlain(TChessboard* board, TMove& move, bool legalityKnown = false);
