#pragma once
// The fixed set of problems the solve benchmarks time and the bench
// signature counts: a #3 with one key, two of our own #4 problems, no mate
// in five from the start position and a queen's #5 with two keys.

#include <cstdint>
#include <string>

#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "session/brute_force_runs.h"
#include "session/solve_session.h"

namespace bench_solve_set {

struct TBenchProblem {
  const char* fen;
  int moves;
};

inline constexpr TBenchProblem kSet[] = {
    {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w", 3},
    {"8/8/8/8/8/8/1k1N2R1/RBn1K2R w", 4},
    {"3K4/5p2/5R2/5r1k/8/2Q5/8/8 w", 4},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 5},
    {"8/8/8/8/5k2/8/6K1/4Q3 w", 5},
};

inline void QuietLine(const std::string&) {}

// Sets the problem up for a brute-force solve on `threads` threads; false
// for a FEN the reader refuses.
inline bool SetUpProblem(TChessProblem& problem, const TBenchProblem& p, unsigned threads) {
  bool castlingRestricted = false;
  bool enPassant = false;
  if (!ParseFen(problem.m_pStartBoard, p.fen, castlingRestricted, enPassant)) return false;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(p.moves));
  SetThreadsOption(&problem, threads);
  return true;
}

// Solves the problem by the hybrid brute-force run; the result is the
// run's move list.
inline void SolveByBruteForce(TChessProblem& problem, TMoveList& result) {
  TSolveSessionArgs args;
  args.m_pfnRunLine = QuietLine;
  HybridBruteForceSolve(&problem, BRUTE_FORCE_RUN, result, args);
}

}  // namespace bench_solve_set
