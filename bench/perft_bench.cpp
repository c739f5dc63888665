// Nodes per second through the generators and make-move, from one thread and
// from several threads that each walk a tree of their own (as the workers of
// a solve do): the kernel shares nothing between them, so this should scale.

#include <benchmark/benchmark.h>

#include "board/perft.h"

namespace {

constexpr const char* kInitial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Rich in captures and promotions: make-move probes the global register
// after each of them.
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

void RunPerft(benchmark::State& state, const char* fen, int depth) {
  TPerftRoot root;  // one per benchmark thread
  if (!root.SetUp(fen).empty()) {
    state.SkipWithError("bad FEN");
    return;
  }
  std::uint64_t nodes = 0;
  for (auto _ : state) nodes += PerftThroughMakeMove(root.Board(), depth);
  // Summed over the threads and divided by the wall time: total throughput.
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_PerftInitial(benchmark::State& state) { RunPerft(state, kInitial, 4); }
void BM_PerftKiwipete(benchmark::State& state) { RunPerft(state, kKiwipete, 3); }
BENCHMARK(BM_PerftInitial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftKiwipete)->Unit(benchmark::kMillisecond);

// One root per thread, 1, 2, 4 and 8 threads.
void BM_PerftKiwipeteThreads(benchmark::State& state) { RunPerft(state, kKiwipete, 3); }
BENCHMARK(BM_PerftKiwipeteThreads)->ThreadRange(1, 8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
