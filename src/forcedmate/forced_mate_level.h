#pragma once
// The forced-mate node's multithreading level: the search core's one
// spawner (FindMateMultithreadingLevel), keyed by the node's own key, so
// that every worker runs the node's instance on the shared list. The node
// reads its answer only through ForcedMateLevelAnswerOf: a forced-mate
// node proves a mate or nothing, so whatever the spawner answers other
// than a mate (a stop, a line proven elsewhere, a repetition bound) is no
// mate, and never a mate.

#include <cstdint>

#include "search/find_mate_multithreading_level.h"

enum class TForcedMateLevelAnswer : std::uint8_t { NoMate = 0, Mate = 1, NotParallel = 128 };

constexpr TForcedMateLevelAnswer ForcedMateLevelAnswerOf(TLevelAnswer answer) {
  if (!IsSearched(answer)) return TForcedMateLevelAnswer::NotParallel;
  return ResultOf(answer) == TNodeResult::Mate ? TForcedMateLevelAnswer::Mate : TForcedMateLevelAnswer::NoMate;
}
