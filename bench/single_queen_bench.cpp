// Solves per second of the single-queen-mate search's root node on walled-in
// positions (one White queen against the Black king, the other men fixed),
// in one thread, with no precalculated data loaded.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "search/search_layer_hooks.h"
#include "search/single_queen_mate_search.h"

namespace {

constexpr int kPlies = 5;

struct TPositionSet {
  std::vector<std::unique_ptr<movetest::TRootBoard>> roots;
};

// The White king on b1 and the six pawns are the same in each position; only the queen and the
// Black king change squares.
TPositionSet MakeWalledSet() {
  TPositionSet set;
  for (const char* fen : {"7k/8/4P3/3P4/2P5/1P6/P1P5/1K5Q w", "6k1/8/4P3/3P4/2P5/1P6/P1P5/1K1Q4 w",
                          "8/6k1/4P3/3P4/2P5/1P4Q1/P1P5/1K6 w"}) {
    auto root = std::make_unique<movetest::TRootBoard>(fen, kPlies);
    TChessboard* b = root->get();
    UseSearchLayerHooks(b);
    TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
    // The low byte holds g7, the other three bytes 0xFF.
    st.m_HeuristicLine.m_SingleQueenMate.m_uiSingleQueenMateSquares =
        0xFFFFFF00u | static_cast<std::uint32_t>(movetest::Sq("g7"));
    st.m_HeuristicLine.m_SingleQueenMate.m_ucSingleQueenMateIndex = 0;
    st.m_HeuristicLine.m_SingleQueenMate.m_cSingleQueenMateVariant = 0;
    st.m_Thread.m_ucWorkersPerLevel = 1;
    b->m_uiSpecialHeuristics = SH_SINGLEQUEENMATE;
    // Taken after the heuristic state and the heuristic word are set, so that a key drawn from
    // them matches the board being searched.
    b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
    set.roots.push_back(std::move(root));
  }
  return set;
}

void BM_SingleQueenRootNodeWalledIn(benchmark::State& state) {
  // Built once, on the first call, so repeated runs of the benchmark do not pay for the setup. The
  // boards are not reset between solves.
  static const TPositionSet set = MakeWalledSet();
  std::uint64_t solves = 0;
  for (auto _ : state) {
    for (const auto& root : set.roots) {
      benchmark::DoNotOptimize(PrecheckNodeWithRegisters(root->get(), 1));
      // Counts positions, not loop passes: 1000 passes add 3000 solves, which the rate counter
      // divides by the measured time.
      ++solves;
    }
  }
  state.counters["solves/s"] = benchmark::Counter(static_cast<double>(solves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SingleQueenRootNodeWalledIn);

}  // namespace
