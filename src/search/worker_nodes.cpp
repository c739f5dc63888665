/*
 * Picks the search function a worker runs for a node key. Generic keys index a table of template
 * instances built at compile time, while forced-mate keys go to a selector that a higher layer
 * installs through an atomic pointer. That selector must be in place before the first forced-mate
 * key is looked up, or the lookup throws.
 */
#include "search/worker_nodes.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace {

// Entry i of the generic table: kind i / 2, moves log i % 2.
constexpr std::size_t kGenericEntries = 2 * GENERIC_NODE_KINDS;

// A generic key carries no forced-mate parameter: one that does names no
// generic instance.
constexpr int GenericIndexOf(const TNodeKey& key) {
  if (key.m_ucKind >= GENERIC_NODE_KINDS) return -1;
  if (key != TNodeKey{TNodeFamily::Generic, key.m_ucKind, key.m_bLogMoves}) return -1;
  return 2 * key.m_ucKind + (key.m_bLogMoves ? 1 : 0);
}

template <std::size_t... Entries>
constexpr std::array<TWorkerNode, sizeof...(Entries)> MakeDispatchTable(std::index_sequence<Entries...>) {
  // The unpacking must mirror GenericIndexOf: entry 5 gives kind 5 / 2 = 2 with moves logged, and
  // that key maps back to 2 * 2 + 1 = 5.
  return {&FindMateOnSharedList<static_cast<int>(Entries / 2), Entries % 2 != 0>...};
}

constexpr auto kGenericNodes = MakeDispatchTable(std::make_index_sequence<kGenericEntries>());

static_assert(GenericIndexOf(kGenericNodeKey<0, false>) == 0 && GenericIndexOf(kGenericNodeKey<2, true>) == 5);
static_assert(GenericIndexOf(TNodeKey{TNodeFamily::ForcedMate}) < 0);
static_assert(GenericIndexOf(TNodeKey{TNodeFamily::Generic, 0, false, 3}) < 0);

std::atomic<const TForcedMateWorkerNodes*> g_ForcedMateWorkerNodes{nullptr};

constexpr char kForcedMateNodesMissing[] =
    "Worker nodes not installed: TForcedMateWorkerNodes (the forced-mate search)";

}  // namespace

// Only the pointer is kept, so the table must stay alive while it is installed.
void InstallForcedMateWorkerNodes(const TForcedMateWorkerNodes* nodes) { g_ForcedMateWorkerNodes.store(nodes); }

TWorkerNode WorkerNodeOf(const TNodeKey& key) {
  if (key.m_Family == TNodeFamily::ForcedMate) {
    const TForcedMateWorkerNodes* nodes = g_ForcedMateWorkerNodes.load();
    if (nodes == nullptr) throw std::logic_error(kForcedMateNodesMissing);
    return nodes->WorkerNodeOf(key);
  }
  const int index = GenericIndexOf(key);
  return index < 0 ? nullptr : kGenericNodes[static_cast<std::size_t>(index)];
}
