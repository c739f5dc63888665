#include "forcedmate/forced_mate_layer_hooks.h"

#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_root.h"
#include "heuristics/forced_mate_parameters.h"
#include "search/worker_nodes.h"

const TForcedMateRootHooks& ForcedMateLayerHooks() {
  static constexpr TForcedMateRootHooks kHooks{
      .RunFindForcedMateRoot = RunFindForcedMateRoot<false>,
      .RunFindForcedMateRootLogged = RunFindForcedMateRoot<true>,
      .RelaxEdgeForQueenAndBishop = RelaxEdgeForQueenAndBishop,
  };
  return kHooks;
}

void InstallForcedMateLayerHooks() {
  InstallHooks(&ForcedMateLayerHooks());
  InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes());
}
