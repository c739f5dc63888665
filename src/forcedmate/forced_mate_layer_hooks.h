#pragma once
// The forced-mate layer's hook table: the forced-mate root, which the
// search layer's root drivers ask through it. The program entries install
// it beside the search layer's set (InstallSearchHooks installs that set
// first, and with it no forced-mate root); tests give it to a context.

#include "board/forced_mate_root_hooks.h"
#include "board/search_hooks.h"

const TForcedMateRootHooks& ForcedMateLayerHooks();

// Installs the table as the program's (after InstallSearchHooks), and the
// instances the forced-mate levels' workers run.
void InstallForcedMateLayerHooks();

// Gives the board's context the table.
inline void UseForcedMateLayerHooks(TChessboard* board) {
  if (board->m_pSearchContext != nullptr) board->m_pSearchContext->m_Hooks.m_pForcedMateRoot = &ForcedMateLayerHooks();
}
