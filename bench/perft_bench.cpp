// Nodes per second through the generators and make-move.

#include <benchmark/benchmark.h>

#include "board/perft.h"

namespace {

void RunPerft(benchmark::State& state, const char* fen, int depth) {
  TPerftRoot root;
  if (!root.SetUp(fen).empty()) {
    state.SkipWithError("bad FEN");
    return;
  }
  std::uint64_t nodes = 0;
  for (auto _ : state) nodes += PerftThroughMakeMove(root.Board(), depth);
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

void BM_PerftInitial(benchmark::State& state) {
  RunPerft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4);
}
void BM_PerftKiwipete(benchmark::State& state) {
  RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3);
}
BENCHMARK(BM_PerftInitial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftKiwipete)->Unit(benchmark::kMillisecond);

}  // namespace
