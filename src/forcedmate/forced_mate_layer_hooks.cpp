#include "forcedmate/forced_mate_layer_hooks.h"

#include "forcedmate/forced_mate_root.h"

const TForcedMateRootHooks& ForcedMateLayerHooks() {
  static constexpr TForcedMateRootHooks kHooks{
      .RunFindForcedMateRoot = RunFindForcedMateRoot<false>,
      .RunFindForcedMateRootLogged = RunFindForcedMateRoot<true>,
  };
  return kHooks;
}
