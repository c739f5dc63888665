#include "heuristics/heuristics_layer_hooks.h"

#include "heuristics/heuristic_relaxation.h"
#include "heuristics/relaxation_services.h"

const TRelaxationHooks& HeuristicsLayerRelaxationHooks() {
  static constexpr TRelaxationHooks kHooks{
      .TryRelaxSpecialHeuristics = TryRelaxSpecialHeuristics,
      .CountHeuristicRelaxationSteps = CountHeuristicRelaxationSteps,
      .RelaxKingEdgeHeuristics = RelaxKingEdgeHeuristics,
      .RelaxEdgeForQueenAndBishop = RelaxEdgeForQueenAndBishop,
  };
  return kHooks;
}

void InstallHeuristicsLayerHooks() { InstallHooks(&HeuristicsLayerRelaxationHooks()); }
