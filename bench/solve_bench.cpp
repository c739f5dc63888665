// Solve time of a fixed set of problems through the solve session's
// brute-force run, with one, two, four and eight threads (the speed-up is
// the ratio to one thread), and the nodes per second the solves count; the
// same for each problem of the set alone. Beside it
// the session's own solve of the set for all solutions, with one thread,
// without special heuristics and with each named one switched on (the keys
// found under it are verified against every reply). Last, one long
// problem on one to eight threads.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "bench_solve_set.h"
#include "problem/switched_heuristics.h"

namespace {

using bench_solve_set::kSet;
using bench_solve_set::QuietLine;
using bench_solve_set::TBenchProblem;

// Solves one problem of the set and adds its positions and proof nodes to
// `nodes`; false (the benchmark marked failed) when it cannot be set up.
bool SolveOne(benchmark::State& state, const TBenchProblem& p, unsigned threads, std::uint64_t& nodes) {
  TChessProblem problem;
  if (!bench_solve_set::SetUpProblem(problem, p, threads)) {
    state.SkipWithError(p.fen);
    return false;
  }
  TMoveList result;
  bench_solve_set::SolveByBruteForce(problem, result);
  benchmark::DoNotOptimize(result.m_vMoves.data());
  nodes += problem.m_nNodeCount.load() + problem.m_nNodeCount2.load();
  return true;
}

void SolveSet(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    for (const TBenchProblem& p : kSet)
      if (!SolveOne(state, p, threads, nodes)) return;
  }
  state.counters["nodes_per_second"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK(SolveSet)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// One problem of the set (the first argument, its index) on the second
// argument's threads: shows which problems hold the set's speed-up back.
void SolveSetProblem(benchmark::State& state) {
  const TBenchProblem& p = kSet[static_cast<std::size_t>(state.range(0))];
  const auto threads = static_cast<unsigned>(state.range(1));
  state.SetLabel(p.fen);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    if (!SolveOne(state, p, threads, nodes)) return;
  }
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["nodes_per_second"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK(SolveSetProblem)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kSet)) - 1, 1), {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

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

// A long problem (#10, all solutions, 5-15 s on one thread) through the
// session's own solve on one, two, four and eight threads: deep enough for
// the multithreading and scheduler levels, which the short set never opens.
void LongProblem(benchmark::State& state) {
  constexpr TBenchProblem kLong{"4B3/7q/5K1k/8/8/B7/rp6/8 w", 10};
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    TChessProblem problem;
    if (!bench_solve_set::SetUpProblem(problem, kLong, threads)) {
      state.SkipWithError(kLong.fen);
      return;
    }
    problem.m_nRunOptions |= RO_ALLSOLUTIONS;
    TSolveSessionArgs args;
    args.m_pfnRunLine = QuietLine;
    TMoveList result;
    SolveSession(&problem, result, args);
    benchmark::DoNotOptimize(result.m_vMoves.data());
  }
}

BENCHMARK(LongProblem)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
