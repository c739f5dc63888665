#pragma once
// The heuristics key of an SH word holding SH_FINDFORCEDMATE alone, as
// ComputeHeuristicsKey gives it for the thread's forced-mate settings: the
// key the scorers' forced-mate mode gives the node while it runs.

#include <cstdint>

#include "heuristics/scorer/scorer_inputs.h"

inline std::int32_t ForcedMateHeuristicsKey(const TSearchStatePlain& st) {
  using namespace scorer_inputs;
  const std::uint32_t b = (ApplyDLFUDynamically(st) ? 8u : 0u) + static_cast<std::uint8_t>(ForcedMateLevel(st));
  const std::uint32_t e = 8 * b;
  const std::uint32_t k =
      ForcedMateCycleTwice(st)
          ? 2 * e - 18
          : 2 * (e + static_cast<std::uint32_t>(static_cast<std::int32_t>(ForcedMateWithOtherHeuristics(st)))) - 28;
  return static_cast<std::int32_t>(k + (ForcedMateInitialEdgePass(st) ? 1u : 0u));
}
