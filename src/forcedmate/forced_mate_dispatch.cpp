/*
 * Turns a run-time key into the search functions compiled for it. One macro list fills a constexpr
 * table that pairs each key with its two entry points, and a linear scan finds the match. Workers
 * reach the same lookup through a one-entry hook table.
 */
#include "forcedmate/forced_mate_dispatch.h"

#include <array>
#include <stdexcept>

#include "forcedmate/forced_mate_instances.h"

namespace {

#define TESSARINE_FORCED_MATE_ENTRY(L, VH, LOG, REG, CAP, D)                                             \
  TForcedMateInstance{kForcedMateKey<L, VH, LOG, REG, CAP, D>, &FindForcedMate<L, VH, LOG, REG, CAP, D>, \
                      &FindForcedMateOnSharedList<L, VH, LOG, REG, CAP, D>},
constexpr TForcedMateInstance kInstances[] = {TESSARINE_FORCED_MATE_INSTANCES(TESSARINE_FORCED_MATE_ENTRY)};
#undef TESSARINE_FORCED_MATE_ENTRY

// The lookup returns the first match, so a repeated key would hide the later instance; the build
// fails instead.
constexpr bool AreKeysDistinct() {
  for (std::size_t i = 0; i < std::size(kInstances); ++i)
    for (std::size_t j = i + 1; j < std::size(kInstances); ++j)
      if (kInstances[i].m_Key == kInstances[j].m_Key) return false;
  return true;
}
static_assert(AreKeysDistinct());

constexpr int kLevels = 10;

TWorkerNode WorkerNodeOfKey(const TNodeKey& key) { return ForcedMateInstanceOf(key).m_pWorkerNode; }

constexpr TForcedMateWorkerNodes kWorkerNodes{.WorkerNodeOf = WorkerNodeOfKey};

}  // namespace

const TForcedMateInstance& ForcedMateInstanceOf(const TNodeKey& key) {
  if (key.m_Family != TNodeFamily::ForcedMate || key.m_ucLevel >= kLevels) throw std::runtime_error(FM_NO_LEVEL_TEXT);
  const std::uint8_t vh = key.m_ucVerifyHeuristics;
  if (vh != 255 && vh != 0 && vh != 1) throw std::runtime_error(FM_NO_VERIFY_HEURISTICS_TEXT);
  for (const TForcedMateInstance& instance : kInstances)
    if (instance.m_Key == key) return instance;
  // An unbuilt log, register or queen-cap value ends here as an unbuilt depth does: level 4 with
  // depth 3 passes both tests above and matches no entry.
  throw std::runtime_error(FM_NO_DEPTH_TEXT);
}

int ForcedMateInstanceCount() { return static_cast<int>(std::size(kInstances)); }

const TForcedMateWorkerNodes& ForcedMateWorkerNodes() { return kWorkerNodes; }
