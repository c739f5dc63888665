#pragma once
// The kernel's hook table filled with this layer's short-mate solvers; the
// routines of the layers above keep their "not known" defaults until those
// layers fill them in. The program installs it at start-up
// (InstallSearchHooks); tests assign it to a context.

#include "board/search_hooks.h"

const TSearchHooks& SearchLayerHooks();

// Gives the board's context the search layer's table (for boards made
// before the program's table was installed, and for tests).
inline void UseSearchLayerHooks(TChessboard* board) {
  if (board->m_pSearchContext != nullptr) board->m_pSearchContext->m_pHooks = &SearchLayerHooks();
}
