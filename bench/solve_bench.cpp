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

#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "problem/switched_heuristics.h"
#include "session/brute_force_runs.h"
#include "session/solve_session.h"

namespace {

struct TBenchProblem {
  const char* fen;
  int moves;
};

// A #3 with one key, two of our own #4 problems, no mate in five from the
// start position and a queen's #5 with two keys.
constexpr TBenchProblem kSet[] = {
    {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w", 3},
    {"8/8/8/8/8/8/1k1N2R1/RBn1K2R w", 4},
    {"3K4/5p2/5R2/5r1k/8/2Q5/8/8 w", 4},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5},
    {"8/8/8/8/5k2/8/6K1/4Q3 w", 5},
};

void QuietLine(const std::string&) {}

void SolveSet(benchmark::State& state) {
  const auto threads = static_cast<unsigned>(state.range(0));
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    for (const TBenchProblem& p : kSet) {
      TChessProblem problem;
      bool castlingRestricted = false;
      bool enPassant = false;
      if (!ParseFen(problem.m_pStartBoard, p.fen, castlingRestricted, enPassant)) {
        state.SkipWithError(p.fen);
        return;
      }
      SetDirectMateMoves(&problem, static_cast<std::uint16_t>(p.moves));
      SetThreadsOption(&problem, threads);
      TSolveSessionArgs args;
      args.m_pfnRunLine = QuietLine;
      TMoveList result;
      HybridBruteForceSolve(&problem, BRUTE_FORCE_RUN, result, args);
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
      bool castlingRestricted = false;
      bool enPassant = false;
      if (!ParseFen(problem.m_pStartBoard, p.fen, castlingRestricted, enPassant)) {
        state.SkipWithError(p.fen);
        return;
      }
      SetDirectMateMoves(&problem, static_cast<std::uint16_t>(p.moves));
      SetThreadsOption(&problem, 1);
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
