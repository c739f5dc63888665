#pragma once
// The kernel's hook tables filled with this layer's short-mate solvers and
// root solve and the lower layers' blocked-position tests and candidate
// generation; the filter's and the choice's tables answer as a search
// without heuristics until the heuristics layer installs its own.
// The program installs the set at start-up (InstallSearchHooks); tests
// assign it to a context.

#include "board/search_hooks.h"

const TSearchHooks& SearchLayerHooks();

// Gives the board's context the search layer's tables (for boards made
// before the program's tables were installed, and for tests).
inline void UseSearchLayerHooks(TChessboard* board) {
  if (board->m_pSearchContext != nullptr) board->m_pSearchContext->m_Hooks = SearchLayerHooks();
}
