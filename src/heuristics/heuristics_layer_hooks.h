#pragma once
// The heuristics layer's hook table: the relaxation between passes, which
// the search layer's roots ask through it. The program entries install it
// beside the search layer's set (after InstallSearchHooks, which installs no
// relaxation); tests give it to a context.

#include "board/relaxation_hooks.h"
#include "board/search_hooks.h"

const TRelaxationHooks& HeuristicsLayerRelaxationHooks();

// Installs the table as the program's (after InstallSearchHooks).
void InstallHeuristicsLayerHooks();

// Gives the board's context the table.
inline void UseHeuristicsLayerHooks(TChessboard* board) {
  if (board->m_pSearchContext != nullptr)
    board->m_pSearchContext->m_Hooks.m_pRelaxation = &HeuristicsLayerRelaxationHooks();
}
