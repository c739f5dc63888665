#include "heuristics/heuristics_layer_hooks.h"

#include "heuristics/forced_mate_parameters.h"
#include "heuristics/heuristic_relaxation.h"
#include "heuristics/relaxation_services.h"

const TRelaxationHooks& HeuristicsLayerRelaxationHooks() {
  static constexpr TRelaxationHooks kHooks{
      .TryRelaxSpecialHeuristics = TryRelaxSpecialHeuristics,
      .CountHeuristicRelaxationSteps = CountHeuristicRelaxationSteps,
      .RelaxKingEdgeHeuristics = RelaxKingEdgeHeuristics,
      .RelaxEdgeForQueenAndBishop = RelaxEdgeForQueenAndBishop,
      .ChooseForcedMateParametersForRoot = ChooseForcedMateParametersForRoot,
  };
  return kHooks;
}

void InstallHeuristicsLayerHooks() { InstallHooks(&HeuristicsLayerRelaxationHooks()); }
