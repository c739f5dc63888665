// The root asks the heuristics prompt when the user wants to see the
// heuristics: once or at every root, and the word the prompt leaves on the
// board is the word the solve searches with; declining stops the solve
// before anything is searched, so nothing is claimed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/heuristics_key.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/ticks.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/root_move_preparation.h"
#include "search/search_layer_hooks.h"
#include "search/solve_problem_root.h"
#include "search/special_heuristics_text.h"
#include "search/special_heuristics_word.h"

namespace {

using movetest::TRootBoard;

// What the prompt of a test does, and what it saw.
struct TPromptScript {
  int m_nAnswer = 1;
  std::uint32_t m_uWord = 0;
  int m_nAsks = 0;
  int m_nMovesSeen = 0;
};
TPromptScript g_Script;

int ScriptedPrompt(TChessboard* board, int count, TMove*) {
  ++g_Script.m_nAsks;
  g_Script.m_nMovesSeen = count;
  SetSpecialHeuristicsWord(board, g_Script.m_uWord);
  return g_Script.m_nAnswer;
}

// A queen and king against a king, four moves deep: the root prepares its
// moves in full.
class RootHeuristicsPrompt : public ::testing::Test {
 protected:
  static constexpr int kPlies = 7;

  RootHeuristicsPrompt() : m_Root("k7/8/1K6/8/8/8/7Q/8 w", kPlies) {
    g_Script = TPromptScript{};
    m_Problem.m_nModeBits = MODE_ALL_SOLUTIONS;
    m_Root->m_pProblem = &m_Problem;
    AttachSolveControl(m_Root.get(), &m_Problem);
    UseSearchLayerHooks(m_Root.get());
    m_Problem.m_pfnHeuristicsPrompt = &ScriptedPrompt;
  }
  ~RootHeuristicsPrompt() override {
    AttachSolveControl(m_Root.get(), nullptr);
    m_Root->m_pProblem = nullptr;
  }

  int Prepare() {
    TMove list[materef::kMoveRoom];
    const int n = materef::LegalMoves(m_Root.get(), list);
    int resolved = -1;
    return PrepareRootMoves(m_Root.get(), n, list, resolved);
  }

  std::vector<std::string> SolveAll(std::int8_t& result) {
    TMoveList found;
    found.m_bUnique = 1;
    result = SolveProblemRoot(m_Root.get(), kPlies, &found, false, false, true, false, true, 1);
    std::vector<std::string> keys;
    for (const TMove& m : found.m_vMoves) keys.push_back(movetest::MoveText(m));
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  TChessProblem m_Problem;
  TRootBoard m_Root;
};

TEST_F(RootHeuristicsPrompt, AsksOnlyWhenAskedAndOnceOnlyForTheOneShotRequest) {
  ASSERT_TRUE(m_Root.IsSetUp());
  Prepare();
  EXPECT_EQ(g_Script.m_nAsks, 0) << "neither the setting nor a request asks";
  m_Problem.m_bPromptHeuristicsOnce.store(1);
  Prepare();
  Prepare();
  EXPECT_EQ(g_Script.m_nAsks, 1);
  EXPECT_EQ(m_Problem.m_bPromptHeuristicsOnce.load(), 0);
  EXPECT_GT(g_Script.m_nMovesSeen, 0) << "the prompt sees the root moves";
  m_Problem.m_bPromptHeuristics = 1;
  Prepare();
  Prepare();
  EXPECT_EQ(g_Script.m_nAsks, 3);
}

TEST_F(RootHeuristicsPrompt, TheWordThePromptLeavesIsTheRootsWordAndText) {
  ASSERT_TRUE(m_Root.IsSetUp());
  m_Problem.m_bPromptHeuristicsOnce.store(1);
  g_Script.m_uWord = SH_3MOVESTOMATE | SH_AREKINGSNEAR | SH_ZUGZWANG;
  EXPECT_GT(Prepare(), 0);
  EXPECT_EQ(m_Root->m_uiSpecialHeuristics, g_Script.m_uWord);
  EXPECT_EQ(m_Root->m_iHeuristicsKey, ComputeHeuristicsKey(m_Root.get()));
  EXPECT_EQ(m_Problem.HeuristicsText(), "SH_AREKINGSNEAR, SH_3MOVESTOMATE, SH_ZUGZWANG");
  EXPECT_FALSE(m_Problem.IsStoppedForAll());
}

TEST_F(RootHeuristicsPrompt, AWordGivenForTheSolveReplacesTheChoice) {
  ASSERT_TRUE(m_Root.IsSetUp());
  m_Problem.m_oHeuristicsWord = SH_DONTLOSEANYFIGURES | SH_SAVEQUEENROOK;
  Prepare();
  EXPECT_EQ(m_Root->m_uiSpecialHeuristics, SH_DONTLOSEANYFIGURES | SH_SAVEQUEENROOK);
  EXPECT_EQ(m_Problem.HeuristicsText().find("SH_SAVEQUEEN/ROOK, SH_DONTLOSEANYFIGURES"), 0u);
  m_Problem.m_oHeuristicsWord = 0;
  Prepare();
  EXPECT_EQ(m_Root->m_uiSpecialHeuristics, 0u);
  EXPECT_EQ(m_Root->m_ucSearchMode, 2) << "an empty word is a search without special heuristics";
  EXPECT_EQ(m_Problem.HeuristicsText(), "none");
}

TEST_F(RootHeuristicsPrompt, DecliningStopsTheSolveBeforeAnySearch) {
  ASSERT_TRUE(m_Root.IsSetUp());
  m_Problem.m_bPromptHeuristicsOnce.store(1);
  g_Script.m_nAnswer = 2;
  std::int8_t result = 0;
  const std::vector<std::string> keys = SolveAll(result);
  EXPECT_EQ(g_Script.m_nAsks, 1);
  EXPECT_EQ(result, ROOT_STOPPED_BEFORE_SEARCH);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(m_Problem.IsStoppedForAll());
  EXPECT_EQ(m_Problem.m_bCancelled, 1) << "the user's stop";
}

// A stop, or a deadline passed, ends the preparation with nothing to
// search, before it evaluates the moves: a long problem prepares for
// seconds, and the solve must end as soon as when it searches.
TEST_F(RootHeuristicsPrompt, AStopOrAPassedDeadlineEndsThePreparationWithNothingToSearch) {
  ASSERT_TRUE(m_Root.IsSetUp());
  for (const bool deadline : {false, true}) {
    SCOPED_TRACE(deadline ? "deadline" : "stop");
    m_Problem.ForceState(TSolveState::Run, TARGET_ALL_THREADS);
    if (deadline)
      SetSolveDeadline(&m_Problem, GetTickCount64() - 2000, 1, nullptr);
    else
      m_Problem.StopAll();
    EXPECT_EQ(Prepare(), 0);
    EXPECT_TRUE(m_Problem.IsStoppedForAll());
    SetSolveDeadline(&m_Problem, 0, -1, nullptr);
  }
  m_Problem.ForceState(TSolveState::Run, TARGET_ALL_THREADS);
  EXPECT_GT(Prepare(), 0) << "running, without a limit, the moves are prepared";
}

// Against the brute-force reference: the solve the prompt let go on with no
// special heuristic finds every key, none more.
TEST_F(RootHeuristicsPrompt, ASolveConfirmedWithoutHeuristicsFindsTheReferenceKeys) {
  ASSERT_TRUE(m_Root.IsSetUp());
  const std::vector<std::string> expected = refcheck::ReferenceKeys(m_Root.get(), kPlies);
  ASSERT_FALSE(expected.empty());
  m_Problem.m_bPromptHeuristicsOnce.store(1);
  std::int8_t result = 0;
  const std::vector<std::string> keys = SolveAll(result);
  EXPECT_EQ(g_Script.m_nAsks, 1);
  EXPECT_EQ(keys, expected);
}

}  // namespace
