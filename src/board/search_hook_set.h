#pragma once
// TSearchHooks: the hook tables a search context uses, one per concern. A
// null entry stands for the table the program installed (search_hooks.h).

#include "board/blocked_position_hooks.h"
#include "board/candidate_filter_hooks.h"
#include "board/candidate_generation_hooks.h"
#include "board/forced_mate_root_hooks.h"
#include "board/heuristic_choice_hooks.h"
#include "board/heuristics_entry.h"
#include "board/heuristics_root_entry.h"
#include "board/relaxation_hooks.h"
#include "board/root_solve_hooks.h"
#include "board/short_mate_hooks.h"

struct TSearchHooks {
  const TShortMateHooks* m_pShortMates = nullptr;
  const TBlockedPositionHooks* m_pBlockedPositions = nullptr;
  const TCandidateGenerationHooks* m_pCandidateGeneration = nullptr;
  const TCandidateFilterHooks* m_pCandidateFilter = nullptr;
  const THeuristicChoiceHooks* m_pHeuristicChoice = nullptr;
  const TRootSolveHooks* m_pRootSolve = nullptr;
  // The forced-mate layer's, installed beside the search layer's set.
  const TForcedMateRootHooks* m_pForcedMateRoot = nullptr;
  // The heuristics layer's, installed beside the search layer's set: the
  // relaxation the roots ask, the node table (the filter, the scorers, the
  // checks, the verification rule, the sea-snake node moves) and the root
  // entry the root preparation asks.
  const TRelaxationHooks* m_pRelaxation = nullptr;
  const THeuristicsEntry* m_pHeuristics = nullptr;
  const THeuristicsRootEntry* m_pHeuristicsRoot = nullptr;
};

// Every table of the search layer's set by value: what a layer fills to
// make its set, and what a test changes entry by entry. Pointers() is the
// set that points into it (without the forced-mate root, the relaxation and
// the heuristics' tables, which lie above).
struct TSearchHookTables {
  TShortMateHooks m_ShortMates;
  TBlockedPositionHooks m_BlockedPositions;
  TCandidateGenerationHooks m_CandidateGeneration;
  TCandidateFilterHooks m_CandidateFilter;
  THeuristicChoiceHooks m_HeuristicChoice;
  TRootSolveHooks m_RootSolve;

  TSearchHooks Pointers() const {
    return {&m_ShortMates,
            &m_BlockedPositions,
            &m_CandidateGeneration,
            &m_CandidateFilter,
            &m_HeuristicChoice,
            &m_RootSolve,
            nullptr,
            nullptr,
            nullptr,
            nullptr};
  }
};
