#pragma once
// The probe make-move runs after a move that changes the material: it
// records in node flag 0x0800 whether precalculated mate data (the global
// register) covers the new position, so the nodes below can answer from it.
// It never reads a mate value, and every register it gets it hands back.

#include "board/chessboard.h"

// Sets or clears NF_GLOBAL_REGISTER on the board after a move (its plies
// already lowered; m_LastMove is the move, m_pParent the board before it).
void ProbeGlobalRegister(TChessboard* board);
