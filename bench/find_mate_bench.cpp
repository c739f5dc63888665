// Nodes per second of the generic mate search node on fixed three- and
// four-move positions, in one thread, without special heuristics: seeded random
// positions with and without a mate, and two composed problems. Nodes are
// the positions the node counts (those near the leaves).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/search_context.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "search/find_mate.h"
#include "search/search_layer_hooks.h"

namespace {

// Measures FindMate on sets of boards prepared before the timing starts. A random set is filled by
// drawing positions until enough have the wanted answer from the reference solver; the composed
// set comes from two FENs. Each benchmark hands its set to Run, which searches the boards one
// after another and turns the growth of a position counter into a rate. A mate in n moves takes 2n
// - 1 plies, hence 5 for three moves and 7 for four.
constexpr int kPlies = 5;
constexpr int kFourMovePlies = 7;

struct TPositionSet {
  // Keeps the boards alive: the root at an index goes with the board pointer at the same index.
  // Through unique_ptr a root stays at its address when the vector grows or the set is returned.
  std::vector<std::unique_ptr<movetest::TRootBoard>> roots;
  std::vector<TChessboard*> boards;
};

TPositionSet MakeRandomSet(std::uint32_t seed, int count, bool mate, int plies = kPlies) {
  TPositionSet set;
  matepos::TMatePositionSource source(seed, matepos::kLightMaterial);
  while (static_cast<int>(set.boards.size()) < count) {
    auto root = std::make_unique<movetest::TRootBoard>();
    UseSearchLayerHooks(root->get());
    TChessboard* b = source.Next(*root, plies);
    // A board with the other answer is dropped with its root and the loop draws again, so a rare
    // answer costs more draws but never gives a smaller set.
    if (materef::WhiteMatesWithin(b, plies) != mate) continue;
    b->m_ucSearchMode = 2;
    set.boards.push_back(b);
    set.roots.push_back(std::move(root));
  }
  return set;
}

TPositionSet MakeComposedSet() {
  TPositionSet set;
  for (const char* fen : {"6N1/8/1P6/8/8/B7/7p/k3K2R w", "k7/P7/1BR5/8/7K/8/8/8 w"}) {
    auto root = std::make_unique<movetest::TRootBoard>(fen, kPlies);
    UseSearchLayerHooks(root->get());
    root->get()->m_ucSearchMode = 2;
    set.boards.push_back(root->get());
    set.roots.push_back(std::move(root));
  }
  return set;
}

void Run(benchmark::State& state, const TPositionSet& set) {
  std::uint64_t nodes = 0;
  std::uint64_t solves = 0;
  for (auto _ : state) {
    for (TChessboard* b : set.boards) {
      std::uint64_t& own = b->m_pSearchContext->m_State->m_Counters.m_ullOwnPositionCount;
      // Nothing here resets the counter, so only its growth over this call is added: 1000 before
      // and 1450 after give 450 nodes.
      const std::uint64_t before = own;
      benchmark::DoNotOptimize(FindMate(b, true));
      nodes += own - before;
      ++solves;
    }
  }
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["solves/s"] = benchmark::Counter(static_cast<double>(solves), benchmark::Counter::kIsRate);
}

void BM_FindMateThreeMovesWithMate(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static builds the set once, outside the timed loop.
  static const TPositionSet set = MakeRandomSet(3101, 40, true);
  Run(state, set);
}
BENCHMARK(BM_FindMateThreeMovesWithMate);

void BM_FindMateThreeMovesWithoutMate(benchmark::State& state) {
  static const TPositionSet set = MakeRandomSet(3102, 40, false);
  Run(state, set);
}
BENCHMARK(BM_FindMateThreeMovesWithoutMate);

void BM_FindMateFourMovesWithMate(benchmark::State& state) {
  static const TPositionSet set = MakeRandomSet(3103, 12, true, kFourMovePlies);
  Run(state, set);
}
BENCHMARK(BM_FindMateFourMovesWithMate);

void BM_FindMateFourMovesWithoutMate(benchmark::State& state) {
  static const TPositionSet set = MakeRandomSet(3104, 12, false, kFourMovePlies);
  Run(state, set);
}
BENCHMARK(BM_FindMateFourMovesWithoutMate);

void BM_FindMateComposedThreeMovers(benchmark::State& state) {
  static const TPositionSet set = MakeComposedSet();
  Run(state, set);
}
BENCHMARK(BM_FindMateComposedThreeMovers);

}  // namespace
