// The generic node's multithreading level with real threads: its answers
// against the minimax reference, a stop while its workers run, a worker
// whose search throws, and a level that cannot start its threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "board/heuristics_entry.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "mate_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/find_mate_multithreading_level.h"

namespace {

using matehooks::NotKnownHooks;
using movetest::TRootBoard;

int g_Threads = 2;

// The level over every legal White move of b, with g_Threads workers; the
// board's own context is left as the level found it.
TLevelAnswer RunLevel(TChessboard* b, int threads) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const std::uint8_t workers = st.m_Thread.m_ucWorkersPerLevel;
  const std::uint8_t mode = b->m_ucSearchMode;
  st.m_Thread.m_ucWorkersPerLevel = static_cast<std::uint8_t>(threads);
  b->m_ucSearchMode = 2;  // no heuristics: every answer is certain
  const TLevelAnswer r = FindMateMultithreadingLevel(b, kGenericNodeKey<0, false>, static_cast<std::uint8_t>(n), moves);
  b->m_ucSearchMode = mode;
  st.m_Thread.m_ucWorkersPerLevel = workers;
  return r;
}

bool LevelMates(TChessboard* b) {
  g_Threads = g_Threads % 3 + 2;  // 2, 3, 4 in turn
  const TLevelAnswer r = RunLevel(b, g_Threads);
  EXPECT_TRUE(r == LevelAnswerOf(TNodeResult::Mate) || r == LevelAnswerOf(TNodeResult::NoMate))
      << static_cast<int>(r) << " with " << g_Threads << " threads";
  return r == LevelAnswerOf(TNodeResult::Mate);
}

using materef::ReferenceMates;

TEST(MultithreadingLevel, AgreesWithTheReference) {
  const int mates = refcheck::Run({LevelMates, ReferenceMates, {1, 3, 5}, 90, 4242, matepos::kLightMaterial});
  EXPECT_GT(mates, 90 / refcheck::kScale / 3);
}

// The key moves of a root, each decided by levels: a move is a key when
// every Black reply leaves a White node that a level proves mating.
std::vector<std::string> LevelKeys(TChessboard* b, int plies, int threads) {
  std::vector<std::string> keys;
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* after = materef::PlayOnChild(b, moves[i]);
    TMove replies[materef::kMoveRoom];
    const int r = materef::LegalMoves(after, replies);
    bool key = r == 0 ? materef::InCheck(after) : plies >= 3;
    for (int j = 0; j < r && key; ++j) {
      TChessboard* node = materef::PlayOnChild(after, replies[j]);
      node->m_usPliesLeft = static_cast<std::uint16_t>(plies - 2);
      key = RunLevel(node, threads) == LevelAnswerOf(TNodeResult::Mate);
    }
    if (key) keys.push_back(movetest::MoveText(moves[i]));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(MultithreadingLevel, KeySetsMatchTheReference) {
  matepos::TMatePositionSource source(777, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  int withKeys = 0;
  const int count = 24 / refcheck::kScale;
  for (int i = 0; i < count; ++i) {
    const int plies = i % 2 == 0 ? 3 : 5;
    TChessboard* b = nullptr;
    for (int tries = 0; tries < 200; ++tries) {
      b = source.Next(root, plies);
      if ((i & 2) != 0 || materef::WhiteMatesWithin(b, plies)) break;
    }
    const std::vector<std::string> expected = refcheck::ReferenceKeys(b, plies);
    withKeys += !expected.empty();
    EXPECT_EQ(LevelKeys(b, plies, 2 + i % 3), expected) << matepos::Describe(b) << ", plies " << plies;
  }
  EXPECT_GT(withKeys, count / 3);
}

// A level on a deep node of a position rich in men: its workers' nodes two
// plies down call the candidate filter, where the hook below takes over.
constexpr const char* kLevelDeepFen = "r1b2rk1/pp3ppp/2n1pn2/q1pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w";
constexpr int kLevelDeepPlies = 11;

std::atomic<int> g_FilterCalls{0};
std::atomic<TSolveControl*> g_Control{nullptr};
std::atomic<bool> g_Throw{false};

// Blocks every worker that reaches it until a stop is set (or throws).
TWhiteFilterResult HoldingFilter(TChessboard*, int count, TMove*, bool) {
  g_FilterCalls.fetch_add(1);
  if (g_Throw.load()) throw std::runtime_error("the filter failed");
  while (g_Control.load()->State() != TSolveState::Stop) std::this_thread::yield();
  return {.m_iKept = count};
}

class DeepLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.Set(kLevelDeepFen, kLevelDeepPlies));
    m_Hooks = NotKnownHooks();
    m_Entry.FilterWhiteCandidates = HoldingFilter;
    m_Root->m_pSearchContext->m_Hooks = m_Hooks.Pointers();
    m_Root->m_pSearchContext->m_Hooks.m_pHeuristics = &m_Entry;
    AttachSolveControl(m_Root.get(), &m_Control);
    m_Root->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 3;
    g_FilterCalls.store(0);
    g_Control.store(&m_Control);
    g_Throw.store(false);
  }
  void TearDown() override { g_Control.store(nullptr); }

  TLevelAnswer Level() {
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(m_Root.get(), moves);
    return FindMateMultithreadingLevel(m_Root.get(), kGenericNodeKey<0, false>, static_cast<std::uint8_t>(n), moves);
  }

  TRootBoard m_Root;
  TSearchHookTables m_Hooks;
  THeuristicsEntry m_Entry = PassThroughHeuristicsEntry();
  TSolveControl m_Control;
};

// A stop while the workers search ends the level with nothing proven: 0,
// every thread ended. A stop of every thread stays; a stop aimed at the
// node is passed to each worker and then aimed back at the node.
TEST_F(DeepLevel, StopWhileWorkersSearch) {
  for (const std::int16_t target : {TARGET_ALL_THREADS, std::int16_t{0}}) {
    m_Control.SetState(TSolveState::Run, TARGET_ALL_THREADS);
    g_FilterCalls.store(0);
    TLevelAnswer result = static_cast<TLevelAnswer>(99);
    std::thread level([&] { result = Level(); });
    while (g_FilterCalls.load() == 0) std::this_thread::yield();
    m_Control.ForceState(TSolveState::Stop, target);
    level.join();
    EXPECT_EQ(result, LevelAnswerOf(TNodeResult::NoMate)) << target;
    EXPECT_EQ(m_Control.State(), TSolveState::Stop) << target;
    EXPECT_EQ(m_Control.Target(), target);
    m_Control.ForceState(TSolveState::Run, m_Control.Target());
  }
}

// A stop aimed at the node before the call starts nothing.
TEST_F(DeepLevel, StopBeforeTheCallStartsNoThread) {
  m_Control.SetState(TSolveState::Stop, 0);
  EXPECT_EQ(Level(), LevelAnswerOf(TNodeResult::NoMate));
  EXPECT_EQ(g_FilterCalls.load(), 0);
}

// A worker whose search throws ends the level with the error on the
// caller's thread, never with "no mate".
TEST_F(DeepLevel, WorkerExceptionFailsTheLevel) {
  g_Throw.store(true);
  EXPECT_THROW(Level(), std::runtime_error);
  EXPECT_GT(g_FilterCalls.load(), 0);
  EXPECT_EQ(m_Control.State(), TSolveState::Run);
}

// A level that cannot start every thread starts none: 128, nothing
// searched, the workers made so far gone.
TEST_F(DeepLevel, ThreadThatCannotStartLeavesTheNodeToSearch) {
  for (const int failAt : {0, 2}) {
    SetLevelThreadStartFailureForTesting(failAt);
    EXPECT_EQ(Level(), TLevelAnswer::NotParallel) << failAt;
    SetLevelThreadStartFailureForTesting(-1);
    EXPECT_EQ(g_FilterCalls.load(), 0);
    EXPECT_EQ(m_Control.m_nNodeCount.load(), 0u);
  }
}

// The node falls back on its own search: a node deep enough to hand off,
// with a mate in one, gives the mate with and without threads.
TEST(MultithreadingLevelNode, NodeSearchesItselfWhenTheLevelCannotStart) {
  for (const int failAt : {-1, 0}) {
    TChessProblem problem;
    problem.m_nMultithreadingLevels = 2;
    TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 11);
    UseSearchLayerHooks(root.get());
    root->m_usRootPlies = 13;
    root->m_usNodeFlags = NF_PARALLEL_THRESHOLD;
    root->m_pProblem = &problem;
    root->m_ucSearchMode = 2;
    root->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 3;
    SetLevelThreadStartFailureForTesting(failAt);
    EXPECT_EQ(FindMate(root.get(), false), TNodeResult::Mate) << failAt;
    SetLevelThreadStartFailureForTesting(-1);
  }
}

}  // namespace
