#pragma once
// Hook tables that answer "not known" to everything: no mate, no forcing
// check, no blockade, and the kernel's stand-ins for the modules not built
// yet. Tests start their fakes from them; the suites of the layers below
// the short-mate solvers install them for the whole run
// (not_known_hooks_environment.cpp).

#include "board/search_hooks.h"

namespace matehooks {

inline void ChooseNoHeuristics(TChessboard*) {}

// Every table answers "not known": no mate, no forcing check, no blockade,
// and the kernel's stand-ins for the modules not built yet.
inline TSearchHookTables NotKnownHooks() {
  return {
      .m_ShortMates = ShortMatesNotKnown(),
      .m_BlockedPositions = BlockedPositionsNotKnown(),
      .m_CandidateGeneration = CandidateGenerationNotKnown(),
      .m_CandidateFilter = CandidateFilterNotKnown(),
      .m_HeuristicChoice = HeuristicChoiceStandIns(),
      .m_RootSolve = {.ChooseRootSpecialHeuristics = ChooseNoHeuristics},
  };
}

}  // namespace matehooks
