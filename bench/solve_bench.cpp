// Solve time of a fixed set of problems through the solve session's
// brute-force run, with one and with eight threads (the speed-up is the
// ratio of the two), and the nodes per second the solves count. Beside it
// the session's own solve of the set for all solutions, with one thread,
// without special heuristics and with each named one switched on (the keys
// found under it are verified against every reply).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_solve_set.h"
#include "problem/switched_heuristics.h"

namespace {

using bench_solve_set::kSet;
using bench_solve_set::QuietLine;
using bench_solve_set::TBenchProblem;

void SolveSet(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    for (const TBenchProblem& p : kSet) {
      TChessProblem problem;
      if (!bench_solve_set::SetUpProblem(problem, p, threads)) {
        state.SkipWithError(p.fen);
        return;
      }
      TMoveList result;
      bench_solve_set::SolveByBruteForce(problem, result);
      benchmark::DoNotOptimize(result.m_vMoves.data());
      nodes += problem.m_nNodeCount.load() + problem.m_nNodeCount2.load();
    }
  }
  state.counters["nodes_per_second"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK(SolveSet)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Argument: the index of the heuristic switched on among the names, -1
// for none.
void SolveSetWithHeuristic(benchmark::State& state) {
  const std::vector<std::string> names = SpecialHeuristicShortNames();
  const auto index = static_cast<int>(state.range(0));
  const std::string name = index < 0 ? "none" : names.at(static_cast<std::size_t>(index));
  const std::uint32_t word = index < 0 ? 0 : ReadSpecialHeuristicNames(name).m_uWord;
  state.SetLabel(name);
  for (auto _ : state) {
    for (const TBenchProblem& p : kSet) {
      TChessProblem problem;
      if (!bench_solve_set::SetUpProblem(problem, p, 1)) {
        state.SkipWithError(p.fen);
        return;
      }
      problem.m_nRunOptions |= RO_ALLSOLUTIONS;
      SwitchOnSpecialHeuristics(&problem, word);
      TSolveSessionArgs args;
      args.m_pfnRunLine = QuietLine;
      TMoveList result;
      SolveSession(&problem, result, args);
      benchmark::DoNotOptimize(result.m_vMoves.data());
    }
  }
}

void HeuristicArguments(benchmark::internal::Benchmark* b) {
  const int count = static_cast<int>(SpecialHeuristicShortNames().size());
  for (int index = -1; index < count; ++index) b->Arg(index);
}

BENCHMARK(SolveSetWithHeuristic)
    ->Apply(HeuristicArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
