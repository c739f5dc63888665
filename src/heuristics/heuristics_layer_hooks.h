#pragma once
// The heuristics layer's tables: the relaxation between passes (and the
// parts of the root's choice that set the heuristics' settings), the node
// table of the filter, the scorers, the checks and the verification rule
// (heuristics_entry_table.h), the root entry of the root preparation
// (heuristics_root_table.h), the choice's pattern tests, and the pawn-run
// predicate of the filter that the position predicates ask. The program entries install them beside the
// search layer's set (after InstallSearchHooks, which installs none of them);
// tests give them to a context.

#include "board/candidate_filter_hooks.h"
#include "board/heuristic_choice_hooks.h"
#include "board/relaxation_hooks.h"
#include "board/search_hooks.h"
#include "heuristics/heuristics_entry_table.h"
#include "heuristics/heuristics_root_table.h"

const TRelaxationHooks& HeuristicsLayerRelaxationHooks();
// The same with the root's choice of special heuristics, which the
// program does not ask yet: for the tests of the choice.
const TRelaxationHooks& HeuristicsLayerRelaxationHooksWithChoice();
const TCandidateFilterHooks& HeuristicsLayerCandidateFilterHooks();
// The choice's pattern table, for the layers below: the key squares, the
// key figure tracked, the locked figures and the White men's mobility.
const THeuristicChoiceHooks& HeuristicsLayerChoiceHooks();

// Installs the tables as the program's (after InstallSearchHooks).
void InstallHeuristicsLayerHooks();

// Gives the board's context the tables.
inline void UseHeuristicsLayerHooks(TChessboard* board) {
  if (board->m_pSearchContext == nullptr) return;
  TSearchHooks& hooks = board->m_pSearchContext->m_Hooks;
  hooks.m_pRelaxation = &HeuristicsLayerRelaxationHooks();
  hooks.m_pHeuristics = &HeuristicsLayerEntry();
  hooks.m_pHeuristicsRoot = &HeuristicsLayerRootEntry();
  hooks.m_pCandidateFilter = &HeuristicsLayerCandidateFilterHooks();
  hooks.m_pHeuristicChoice = &HeuristicsLayerChoiceHooks();
}
