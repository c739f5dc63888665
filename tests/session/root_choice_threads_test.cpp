// The default solve asks the position's choice of special heuristics from
// seven moves on where more than one worker runs, and half of the workers
// then search without heuristics beside it: a key the chosen heuristics
// exclude is still found, and every key is the published one. A threaded
// solve for every key refutes every root move, which only the exact search
// does: there the choice stands aside.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/search_hooks.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_layer_hooks.h"
#include "heuristics/heuristics_layer_hooks.h"
#include "installed_layer_hooks.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/fen.h"
#include "problem/run_options.h"
#include "problem/solve_pass.h"
#include "search/search_layer_hooks.h"
#include "session/solve_session.h"

namespace {

class RootChoiceThreads : public TInstalledLayerHooks {};

struct TOutcome {
  std::vector<std::string> keys;
  bool chosen;
  std::string heuristics;
};

TOutcome Solve(const char* fen, int moves, unsigned threads, bool all) {
  TChessProblem problem;
  problem.m_nId = 1;
  bool castlingRestricted = false;
  bool enPassant = false;
  EXPECT_TRUE(ParseFen(problem.m_pStartBoard, fen, castlingRestricted, enPassant)) << fen;
  SetDirectMateMoves(&problem, static_cast<std::uint16_t>(moves));
  SetThreadsOption(&problem, threads);
  if (all) problem.m_nRunOptions |= RO_ALLSOLUTIONS;
  TMoveList result;
  TSolveSessionArgs args;
  args.m_pfnRunLine = [](const std::string&) {};
  SolveSession(&problem, result, args);
  TOutcome outcome{{}, problem.m_bHeuristicsChosenByPosition != 0, problem.HeuristicsText()};
  for (const TMove& move : result.m_vMoves) outcome.keys.push_back(movetest::MoveText(move));
  std::sort(outcome.keys.begin(), outcome.keys.end());
  return outcome;
}

TOutcome SolveFirstKey(const char* fen, int moves, unsigned threads) { return Solve(fen, moves, threads, false); }

// Published moremovers with their known keys. The second is one whose
// chosen heuristics (the extended edge) hold the Black king where the
// key's line does not: under them alone its first pass takes minutes.
TEST_F(RootChoiceThreads, TheChoiceIsAskedFromSevenMovesWithMoreThanOneWorker) {
  struct TCase {
    const char* fen;
    int moves;
    unsigned threads;
    bool chosen;
    const char* key;
  };
  const TCase cases[] = {
      {"4B3/7q/5K1k/8/8/B7/rp6/8 w - - 0 1", 10, 1, false, "a3f8"},
      {"4B3/7q/5K1k/8/8/B7/rp6/8 w - - 0 1", 10, 2, true, "a3f8"},
      {"3rr3/pp1qppk1/7p/5R2/2pPQ1P1/2P4P/PP6/4R1K1 w - - 0 1", 8, 2, true, "f5f7"},
      {"3rr3/pp1qppk1/7p/5R2/2pPQ1P1/2P4P/PP6/4R1K1 w - - 0 1", 8, 4, true, "f5f7"},
      // Six moves: the exact search alone.
      {"8/8/8/8/8/8/1P6/5KBk w - - 0 1", 6, 2, false, nullptr},
  };
  for (const TCase& c : cases) {
    const TOutcome outcome = SolveFirstKey(c.fen, c.moves, c.threads);
    const std::string where =
        std::string(c.fen) + " #" + std::to_string(c.moves) + ", " + std::to_string(c.threads) + " thread(s)";
    EXPECT_EQ(outcome.chosen, c.chosen) << where;
    if (c.chosen) {
      EXPECT_NE(outcome.heuristics, "none") << where;
    }
    if (c.key == nullptr) continue;
    ASSERT_EQ(outcome.keys.size(), 1u) << where;
    EXPECT_EQ(outcome.keys.front(), c.key) << where;
  }
}

// Published moremovers with their keys (the second has two, both found by
// the brute-force run). Under one thread the serial root keeps its passes.
TEST_F(RootChoiceThreads, ASolveForEveryKeyWithThreadsSearchesWithoutTheChoice) {
  struct TCase {
    const char* fen;
    int moves;
    unsigned threads;
    std::vector<std::string> keys;
  };
  const TCase cases[] = {
      {"8/2B5/8/6r1/7p/3R4/4p1p1/4k1K1 w - - 0 1", 7, 2, {"c7d6"}},
      {"8/2B5/8/6r1/7p/3R4/4p1p1/4k1K1 w - - 0 1", 7, 4, {"c7d6"}},
      {"3B3k/6rP/6pK/6P1/8/8/8/qQ6 w - - 0 1", 8, 2, {"d8f6"}},
  };
  for (const TCase& c : cases) {
    const TOutcome outcome = Solve(c.fen, c.moves, c.threads, true);
    const std::string where =
        std::string(c.fen) + " #" + std::to_string(c.moves) + ", " + std::to_string(c.threads) + " thread(s)";
    EXPECT_EQ(outcome.heuristics, "none") << where;
    EXPECT_EQ(outcome.keys, c.keys) << where;
  }
}

}  // namespace
