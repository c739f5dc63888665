#include "forcedmate/forced_mate_layer_hooks.h"

#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_instances.h"
#include "forcedmate/forced_mate_root.h"
#include "search/worker_nodes.h"

namespace {

// The per-reply checks' nodes: the level-0 search by checks, the queen
// move capping the child's limit, without a quicker-mate probe or the
// candidate filter; and the level-3 node with the short probe.
std::uint8_t FindMateByChecksNested(TChessboard* board, std::uint16_t moves) {
  return FindForcedMate<0, 0, false, FM_REGISTER_LOOKUP_AND_STORE, true, 0>(board, moves) == TNodeResult::Mate ? 1 : 0;
}
std::uint8_t FindForcedMateNested(TChessboard* board, std::uint16_t moves) {
  return FindForcedMate<3, 0, false, FM_REGISTER_LOOKUP_AND_STORE, false, 3>(board, moves) == TNodeResult::Mate ? 1 : 0;
}

// The one-move evaluation's node: level 2 of the verification series,
// store only, quicker-mate depth 7; its level-3 retry is the same instance
// at level 3. Neither has a spawner: both search serially.
std::uint8_t FindForcedMateAfterReply(TChessboard* board, std::uint16_t moves) {
  return FindForcedMate<2, 1, false, FM_REGISTER_STORE_ONLY, false, 7>(board, moves) == TNodeResult::Mate ? 1 : 0;
}

}  // namespace

const TForcedMateRootHooks& ForcedMateLayerHooks() {
  static constexpr TForcedMateRootHooks kHooks{
      .RunFindForcedMateRoot = RunFindForcedMateRoot<false>,
      .RunFindForcedMateRootLogged = RunFindForcedMateRoot<true>,
      .FindMateByChecksNested = FindMateByChecksNested,
      .FindForcedMateNested = FindForcedMateNested,
      .FindForcedMateAfterReply = FindForcedMateAfterReply,
  };
  return kHooks;
}

void InstallForcedMateLayerHooks() {
  InstallHooks(&ForcedMateLayerHooks());
  InstallForcedMateWorkerNodes(&ForcedMateWorkerNodes());
}
