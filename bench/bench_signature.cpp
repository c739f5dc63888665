// bench_signature: solves the bench's fixed set on one thread and prints
// "signature <nodes>", the positions and proof nodes the solves counted.
// A change that alters what the search visits alters the figure; CI
// compares it with bench/bench_signature.expected. At one thread the search
// has no races, so the figure is the same on every run.

#include <cstdint>
#include <cstdio>
#include <exception>

#include "bench_solve_set.h"

int main() {
  try {
    std::uint64_t nodes = 0;
    for (const bench_solve_set::TBenchProblem& p : bench_solve_set::kSet) {
      TChessProblem problem;
      if (!bench_solve_set::SetUpProblem(problem, p, 1)) {
        std::fprintf(stderr, "bench_signature: bad FEN %s\n", p.fen);
        return 2;
      }
      TMoveList result;
      bench_solve_set::SolveByBruteForce(problem, result);
      nodes += problem.m_nNodeCount.load() + problem.m_nNodeCount2.load();
    }
    std::printf("signature %llu\n", static_cast<unsigned long long>(nodes));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_signature: %s\n", e.what());
    return 1;
  }
  return 0;
}
