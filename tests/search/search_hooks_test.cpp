// The hook tables a search needs: a solve without one of them fails with an
// error naming the table before its first node, never with a silent "not
// known"; with the search layer's tables it solves; the tables of modules
// not built yet answer with their stand-ins without being installed.

#include "board/search_hooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "board/heuristics_entry_calls.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "problem/run_options.h"
#include "search/root_move_analysis.h"
#include "search/search_layer_hooks.h"
#include "search/solve_problem_root.h"

namespace {

using movetest::TRootBoard;

// Ra8 mates at once.
constexpr const char* kBackRankMateFen = "6k1/5ppp/8/8/8/8/8/R5K1 w";

// The program's installed tables are taken away for the test's length.
class SearchHooks : public ::testing::Test {
 protected:
  void SetUp() override { InstallSearchHooks(nullptr); }
  void TearDown() override { InstallSearchHooks(&m_Previous); }

 private:
  TSearchHooks m_Previous = InstalledSearchHooks();
};

// The root solve of the board (all solutions) with a problem attached;
// returns the keys found.
std::vector<std::string> Solve(TChessboard* board, int plies) {
  TChessProblem problem;
  problem.m_nModeBits = MODE_ALL_SOLUTIONS;
  board->m_pProblem = &problem;
  AttachSolveControl(board, &problem);
  TMoveList found;
  std::vector<std::string> keys;
  try {
    SolveProblemRoot(board, plies, &found, false, false, true, false, true, 1);
  } catch (...) {
    AttachSolveControl(board, nullptr);
    board->m_pProblem = nullptr;
    throw;
  }
  AttachSolveControl(board, nullptr);
  board->m_pProblem = nullptr;
  for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
  return keys;
}

// The run fails as a missing table: std::logic_error naming it, or the
// assertion before it in a debug build.
void ExpectMissing(const std::function<void()>& run, const std::string& table) {
#ifdef NDEBUG
  try {
    run();
    ADD_FAILURE() << "no error for " << table;
  } catch (const std::logic_error& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("Search hooks not installed: " + table));
  }
#else
  EXPECT_DEATH(run(), "search hook table is not installed") << table;
#endif
}

TEST_F(SearchHooks, SolveWithoutANeededTableFailsNamingIt) {
  struct TCase {
    const char* m_szTable;
    void (*m_Remove)(TSearchHooks&);
  };
  const TCase cases[] = {
      {"TShortMateHooks", [](TSearchHooks& set) { set.m_pShortMates = nullptr; }},
      {"TBlockedPositionHooks", [](TSearchHooks& set) { set.m_pBlockedPositions = nullptr; }},
      {"TCandidateGenerationHooks", [](TSearchHooks& set) { set.m_pCandidateGeneration = nullptr; }},
      {"TRootSolveHooks", [](TSearchHooks& set) { set.m_pRootSolve = nullptr; }},
      {"TShortMateHooks", [](TSearchHooks& set) { set = TSearchHooks{}; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_szTable);
    TRootBoard root(kBackRankMateFen, 1);
    TSearchHooks set = SearchLayerHooks();
    c.m_Remove(set);
    root->m_pSearchContext->m_Hooks = set;
    ExpectMissing([&] { Solve(root.get(), 1); }, c.m_szTable);
  }
}

// The forced-mate root lies above the search layer: a root move under
// SH_FINDFORCEDMATE without its table fails naming it, in either root.
TEST_F(SearchHooks, ARootMoveUnderTheForcedMateSwitchWithoutItsTableFailsNamingIt) {
  for (const TRootKind kind : {TRootKind::Serial, TRootKind::Threaded}) {
    // Kd5, Rh1 against Ka8: Kc6 mates in three.
    TRootBoard root("k7/8/8/3K4/8/8/8/7R w", 5);
    UseSearchLayerHooks(root.get());
    root->m_ucSearchMode = 1;
    root->m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    ExpectMissing([&] { AnalyseRootMove<false>(root.get(), kind, movetest::ParseMove("d5c6"), 0, false, nullptr); },
                  "TForcedMateRootHooks");
  }
}

// Make-move asks the kernel's tables outside searches too (reading a move
// line, perft): there they answer "not known"; only a search needs them.
TEST_F(SearchHooks, OutsideASearchOnlyTheRootSolveTableFails) {
  TRootBoard root(kBackRankMateFen, 1);
  EXPECT_FALSE(ShortMateHooks(root.get()).IsWhiteMateInOne(root.get()));
  EXPECT_FALSE(BlockedPositionHooks(root.get()).AreBlackPiecesBlockedWithoutWhiteQueen(root.get(), 0));
  ExpectMissing([&] { RootSolveHooks(root.get()).ChooseRootSpecialHeuristics(root.get()); }, "TRootSolveHooks");
}

TEST_F(SearchHooks, InstalledOrOnTheContextTheSearchLayersTablesSolve) {
  TRootBoard onContext(kBackRankMateFen, 1);
  UseSearchLayerHooks(onContext.get());
  EXPECT_EQ(Solve(onContext.get(), 1), std::vector<std::string>{"a1a8"});

  // A context made after the program installed its tables takes them.
  InstallSearchHooks(&SearchLayerHooks());
  TRootBoard installed(kBackRankMateFen, 1);
  EXPECT_EQ(Solve(installed.get(), 1), std::vector<std::string>{"a1a8"});
}

// Without the heuristics layer its tables and its entry claim nothing:
// every candidate and reply kept, no reply objected to, no pawn run, no
// pattern, and a verification that keeps White's restriction of the pass.
TEST_F(SearchHooks, TheHeuristicsAnswerHonestlyWhenNotInstalled) {
  TRootBoard root(kBackRankMateFen, 1);
  root->m_uiSpecialHeuristics = SH_SKIPWORSTWHITEMOVES;
  TMove moves[3] = {};
  const THeuristicsEntry& entry = HeuristicsEntryOf(root.get());
  EXPECT_EQ(&entry, &PassThroughHeuristicsEntry());
  const TWhiteFilterResult filtered = entry.FilterWhiteCandidates(root.get(), 3, moves, false);
  EXPECT_EQ(filtered.m_Outcome, TWhiteFilterOutcome::Candidates);
  EXPECT_EQ(filtered.m_iKept, 3);
  for (const auto& forms : entry.ScoreBlackReplies)
    for (const TScoreBlackReplies score : forms) {
      const TReplyScore scored = score(root.get(), 3, moves);
      EXPECT_EQ(scored.m_Verdict, TReplyVerdict::Kept);
      EXPECT_EQ(scored.m_iKept, 3);
    }
  for (const TCheckReply check : entry.CheckReply) EXPECT_EQ(check(root.get(), nullptr), TReplyCheck::NoObjection);
  EXPECT_FALSE(entry.FindMateOrTrackedPieceDeeper(root.get(), 5, 0, 1));
  EXPECT_FALSE(entry.WhiteMatesIfBlackHadPassed(root.get(), root.get()));
  EXPECT_EQ(entry.PlanKeyVerification(root.get()).m_uWhiteWord, SH_SKIPWORSTWHITEMOVES);
  EXPECT_FALSE(CandidateFilterHooks(root.get()).IsWhitePawnRunUnstoppable(root.get(), 0, 5));
  EXPECT_EQ(HeuristicChoiceHooks(root.get()).PackKeySquareCandidates(root.get()), 255u);
  const THeuristicsRootEntry& rootEntry = HeuristicsRootEntryOf(root.get());
  EXPECT_EQ(&rootEntry, &PassThroughHeuristicsRootEntry());
  EXPECT_FALSE(rootEntry.ChooseSeaSnake(root.get(), 3, moves));
}

}  // namespace
