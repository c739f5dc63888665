#pragma once
// The White make-move of the mate tests: the full make-move without register
// probes and without special-heuristic tests other than the single-queen-mate
// king rule. It keeps counts, lists and the capture records in step and
// computes the square of the man checking the Black king, which the mate
// tests read.

#include "board/chessboard.h"
#include "board/move.h"

// The caller has copied the node into its child slot and pointed the copy's
// parent at the node; the move is a pseudo-legal move of a White man
// (castling with its squares already checked, en passant only after a Black
// double step). Returns false when the move is refused: one-colour play,
// the single-queen-mate king rule, the White king left attacked, a castling
// rook that moved in the line, or a bare Black king left against bishops
// that cannot mate. A refused copy is half changed and must be discarded.
// On true the copy holds the position after the move, plies one lower,
// m_cWhiteKingChecker -1 and m_cBlackKingChecker the checking square (-1
// none, 64 two). Byte 3 of the move is written: 1 for en passant, else 0.
bool MakeWhiteMoveQuick(TChessboard* board, TMove& move);

// The same for code outside the search (checking whether a found move
// mates, the stored-variant check): no locked-area bishop lifted at the
// root, no single-queen-mate king rule, and a capture that leaves a bare
// Black king is made (the board gets NF_BLACK_BARE_KING) whatever White has.
bool MakeWhiteMoveQuickPlain(TChessboard* board, TMove& move);
