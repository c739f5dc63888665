#pragma once
// The probe make-move runs after a move that changes the material: it
// records in node flag 0x0800 whether precalculated mate data (the global
// register) covers the new position, so the nodes below can answer from it.
// It never reads a mate value, and every register it gets it hands back.

#include "board/chessboard.h"

// Sets or clears NF_GLOBAL_REGISTER on the board after a move (its plies
// already lowered; m_LastMove is the move, m_pParent the board before it).
void ProbeGlobalRegister(TChessboard* board);

// The same decision in the mode the caller names: with mainMode set the
// node's own rules hold (at least 11 plies, the node's register getter)
// even inside a quicker-mate probe; the root loop decides its board's flag
// so. Without it the mode follows the context, as in ProbeGlobalRegister.
void MarkGlobalRegisterProbe(TChessboard* board, bool mainMode);
