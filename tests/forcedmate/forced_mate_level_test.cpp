// The forced-mate node's multithreading level with real threads: a node
// that shares its moves with 1, 2 or 8 workers answers what it answers
// alone, and leaves the same certain entries in the register; a level that
// cannot start its threads leaves the node to search alone; every mate
// claimed with workers is a mate of the minimax reference; and the worker
// dispatch reaches its owner's instance for every key a spawner writes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "forcedmate/forced_mate_dispatch.h"
#include "forcedmate/forced_mate_instances.h"
#include "forcedmate/forced_mate_level.h"
#include "forcedmate/forced_mate_node.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "platform/engine_host.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "register/register_caller_protocol.h"
#include "search/find_mate_hand_off.h"
#include "search/find_mate_multithreading_level.h"
#include "search/search_layer_hooks.h"
#include "search/worker_nodes.h"

namespace {

using movetest::TRootBoard;

// Nodes cheap enough to search at 11 plies: checks only without a probe,
// and level 3 with the per-reply checks' short probe.
const TNodeKey kLevelKeys[] = {{TNodeFamily::ForcedMate, 0, false, 0, 0, 1, 1, 0},
                               {TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, 3}};

constexpr int kPlies = 11;

struct TOutcome {
  TNodeResult m_Answer;
  std::uint8_t m_Stored;  // the register's entry for the node afterwards
  friend bool operator==(const TOutcome&, const TOutcome&) = default;
};

// The node at fen, 11 plies left two plies below the line's root (so that
// it may hand off), searched with an unbounded limit on a fresh problem:
// serially (workers 0 levels) or with the given workers per level.
TOutcome Search(const std::string& fen, const TNodeKey& key, int levels, int workers) {
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(4096);
  problem.m_nMultithreadingLevels = static_cast<std::uint8_t>(levels);
  TRootBoard board(fen.c_str(), kPlies);
  UseSearchLayerHooks(board.get());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  board->m_usRootPlies = kPlies + 2;
  board->m_usNodeFlags = NF_PARALLEL_THRESHOLD;
  board->m_ucSearchMode = 2;  // no heuristics: every answer is certain
  board->m_pSearchContext->m_State->m_ucWorkersPerLevel = static_cast<std::uint8_t>(workers);
  TOutcome outcome;
  outcome.m_Answer = ForcedMateInstanceOf(key).m_pNode(board.get(), FM_UNBOUNDED_LIMIT);
  outcome.m_Stored = LookupTemporaryRegister(*problem.m_TemporaryRegister, board.get(), kPlies);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
  return outcome;
}

// Seeded random positions, half of them with a mate in 2 to 3 by the
// reference (a longer one the reference takes too long to confirm).
std::vector<std::string> Positions(std::uint32_t seed, int count) {
  matepos::TMatePositionSource source(seed, matepos::kLightMaterial);
  TRootBoard root;
  UseSearchLayerHooks(root.get());
  std::vector<std::string> fens;
  while (static_cast<int>(fens.size()) < count) {
    TChessboard* b = source.Next(root, 5);
    if (b != root.get()) continue;  // the double-step child has no FEN of its own
    if (fens.size() % 2 == 0 && !materef::WhiteMatesWithin(b, 5)) continue;
    fens.push_back(matepos::Describe(b));
  }
  return fens;
}

TEST(ForcedMateLevel, ParallelAnswersAndStoresWhatSerialDoes) {
  int mates = 0;
  for (const std::string& fen : Positions(31337, 16 / refcheck::kScale)) {
    for (const TNodeKey& key : kLevelKeys) {
      const TOutcome serial = Search(fen, key, 0, 1);
      mates += serial.m_Answer == TNodeResult::Mate;
      for (const int workers : {1, 2, 8}) {
        const TOutcome parallel = Search(fen, key, 2, workers);
        EXPECT_EQ(parallel.m_Answer, serial.m_Answer) << fen << ", level " << int{key.m_ucLevel} << ", " << workers;
        // Only a proven mate is certain: a "no" of a restricted search is
        // never stored as one.
        EXPECT_EQ(parallel.m_Stored == REGISTER_MATE, serial.m_Stored == REGISTER_MATE)
            << fen << ", level " << int{key.m_ucLevel} << ", " << workers;
      }
    }
  }
  EXPECT_GT(mates, 0);
}

// A level whose k-th thread cannot start starts none; the node then
// searches its whole list itself and answers as it does alone. Zero
// workers per level is the serial search too.
TEST(ForcedMateLevel, ThreadThatCannotStartGivesTheSerialAnswer) {
  for (const std::string& fen : Positions(4711, 6 / refcheck::kScale + 2)) {
    const TOutcome serial = Search(fen, kLevelKeys[0], 0, 1);
    for (const int failAt : {0, 1, 3}) {
      SetLevelThreadStartFailureForTesting(failAt);
      const TOutcome failed = Search(fen, kLevelKeys[0], 2, 4);
      SetLevelThreadStartFailureForTesting(-1);
      EXPECT_EQ(failed, serial) << fen << ", failing at " << failAt;
    }
    EXPECT_EQ(Search(fen, kLevelKeys[0], 2, 0), serial) << fen;
  }
}

// A pause aimed at the node's thread holds its workers too: the level does
// not end while it lasts, and after it the node answers as alone.
TEST(ForcedMateLevel, APauseOfTheNodesThreadHoldsItsWorkers) {
  const std::string fen = "k7/8/2K5/8/8/8/8/7R w";  // two checks: the level-0 node hands off
  const TOutcome serial = Search(fen, kLevelKeys[0], 0, 1);
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(4096);
  problem.m_nMultithreadingLevels = 2;
  TRootBoard board(fen.c_str(), kPlies);
  UseSearchLayerHooks(board.get());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  board->m_usRootPlies = kPlies + 2;
  board->m_usNodeFlags = NF_PARALLEL_THRESHOLD;
  board->m_ucSearchMode = 2;
  board->m_pSearchContext->m_State->m_ucWorkersPerLevel = 2;
  ASSERT_TRUE(problem.SetState(TSolveState::Pause, board->m_pSearchContext->m_State->m_shSlotId));
  std::atomic<bool> done{false};
  TNodeResult answer = TNodeResult::NotKnown;
  std::thread node([&] {
    answer = ForcedMateInstanceOf(kLevelKeys[0]).m_pNode(board.get(), FM_UNBOUNDED_LIMIT);
    done.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done.load());
  ASSERT_TRUE(problem.SetState(TSolveState::Run, TARGET_ALL_THREADS));
  node.join();
  EXPECT_EQ(answer, serial.m_Answer);
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

// Never a false mate with workers: what a sharing node claims, White
// forces within its plies whatever Black does.
TEST(ForcedMateLevel, EveryMateClaimedWithWorkersIsAMate) {
  int claimed = 0;
  for (const std::string& fen : Positions(2718, 12 / refcheck::kScale)) {
    for (const TNodeKey& key : kLevelKeys) {
      if (Search(fen, key, 2, 3).m_Answer != TNodeResult::Mate) continue;
      ++claimed;
      TRootBoard board(fen.c_str(), kPlies);
      // A forced-mate claim at 11 plies is a mate within 11; the reference
      // is asked for the shortest it can confirm quickly first.
      bool mate = false;
      for (int plies = 1; plies <= kPlies && !mate; plies += 2) mate = materef::WhiteMatesWithin(board.get(), plies);
      EXPECT_TRUE(mate) << fen << ", level " << int{key.m_ucLevel};
    }
  }
  EXPECT_GT(claimed, 0);
}

// The level's answer as the node reads it: a mate, no mate, or not
// searched; no other worker code becomes a mate.
TEST(ForcedMateLevel, OnlyAWorkersMateIsAMate) {
  EXPECT_EQ(ForcedMateLevelAnswerOf(LevelAnswerOf(TNodeResult::Mate)), TForcedMateLevelAnswer::Mate);
  EXPECT_EQ(ForcedMateLevelAnswerOf(TLevelAnswer::NotParallel), TForcedMateLevelAnswer::NotParallel);
  for (const TNodeResult r :
       {TNodeResult::NoMate, TNodeResult::Doubtful, TNodeResult::Repetition, TNodeResult::NotKnown})
    EXPECT_EQ(ForcedMateLevelAnswerOf(LevelAnswerOf(r)), TForcedMateLevelAnswer::NoMate) << static_cast<int>(r);
}

// The keys the spawners write: one per instance with a spawner (the
// one-move evaluation's store-only nodes have none), all distinct; each
// worker's node is its owner's instance.
TEST(ForcedMateLevel, EveryWorkerReachesItsOwnersInstance) {
  std::set<std::tuple<int, int, int, int, int, int>> keys;
  int spawners = 0;
#define TESSARINE_CHECK_INSTANCE(L, VH, LOG, REG, CAP, D)                                                          \
  if (REG != FM_REGISTER_STORE_ONLY) {                                                                             \
    ++spawners;                                                                                                    \
    constexpr TNodeKey key = kForcedMateKey<L, VH, LOG, REG, CAP, D>;                                              \
    keys.insert({key.m_ucLevel, key.m_ucVerifyHeuristics, key.m_bLogMoves, key.m_ucRegisterMode, key.m_ucQueenCap, \
                 key.m_shQuickerMateDepth});                                                                       \
    EXPECT_EQ(WorkerNodeOf(key), (&FindForcedMateOnSharedList<L, VH, LOG, REG, CAP, D>)) << L << " " << D;         \
  }
  TESSARINE_FORCED_MATE_INSTANCES(TESSARINE_CHECK_INSTANCE)
#undef TESSARINE_CHECK_INSTANCE
  EXPECT_EQ(static_cast<int>(keys.size()), spawners);
#if TESSARINE_FM_FULL_GRID
  EXPECT_EQ(spawners, 729);
  EXPECT_EQ(ForcedMateInstanceCount(), 731);
#else
  EXPECT_EQ(spawners, 135);
  EXPECT_EQ(ForcedMateInstanceCount(), 137);
#endif
}

// The dispatch tests the level, then VerifyHeuristics, then the rest, and
// a worker whose key names no instance fails its level with that text.
TEST(ForcedMateLevel, TheDispatchNamesTheMissingParameterInOrder) {
  struct TRow {
    TNodeKey key;
    const char* text;
  };
  const TRow rows[] = {
      {{TNodeFamily::ForcedMate, 0, false, 12, 7, 1, 0, 10}, FM_NO_LEVEL_TEXT},
      {{TNodeFamily::ForcedMate, 0, false, 3, 2, 1, 0, 10}, FM_NO_VERIFY_HEURISTICS_TEXT},
      {{TNodeFamily::ForcedMate, 0, false, 3, 254, 1, 0, 9}, FM_NO_VERIFY_HEURISTICS_TEXT},
      {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, -9}, FM_NO_DEPTH_TEXT},
      {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, 32766}, FM_NO_DEPTH_TEXT},
      {{TNodeFamily::ForcedMate, 0, false, 3, 0, 1, 0, 10}, FM_NO_DEPTH_TEXT},
  };
  TRootBoard board("6k1/5ppp/8/8/8/8/8/R5K1 w", 5);
  UseSearchLayerHooks(board.get());
  board->m_pSearchContext->m_State->m_ucWorkersPerLevel = 2;
  for (const TRow& row : rows) {
    TMove moves[2] = {movetest::ParseMove("a1a8"), movetest::ParseMove("g1f1")};
    try {
      FindMateMultithreadingLevel(board.get(), row.key, 2, moves);
      ADD_FAILURE() << "no error for level " << int{row.key.m_ucLevel};
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), row.text);
    }
  }
}

// A host that watches the progress reports of the deepest line: the
// depth-3 node reports at 11 plies left (mod 32), so the report at 11
// plies comes from a node some 290 nodes below the level's. Then it stops
// the solve.
class TDeepestLineHost : public IEngineHost {
 public:
  explicit TDeepestLineHost(TChessProblem& problem) : m_Problem(problem) {}
  void ReportProgress(TProgressSource* source, const TProgressSource*) override {
    if (source == nullptr) return;
    const int plies = static_cast<const TChessboard*>(source)->m_usPliesLeft;
    int deepest = m_iDeepest.load();
    while (plies < deepest && !m_iDeepest.compare_exchange_weak(deepest, plies)) {
    }
    if (plies <= kStopPlies) m_Problem.StopAll();
  }
  static constexpr int kStopPlies = 11;
  std::atomic<int> m_iDeepest{NODE_STACK_SIZE};

 private:
  TChessProblem& m_Problem;
};

// The deepest nesting a line allows: a level two plies below a root of
// 599 plies, whose workers' first lines run down to the last plies, one
// forced-mate node every two plies, on the stacks the level gives them.
TEST(ForcedMateLevel, WorkersHoldTheDeepestLine) {
  constexpr int kRootPlies = NODE_STACK_SIZE - 1;
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(4096);
  problem.m_nMultithreadingLevels = 2;
  TDeepestLineHost host(problem);
  problem.m_pHost = &host;
  TRootBoard board("k7/8/8/3K4/8/8/8/7R w", kRootPlies - 2);
  ASSERT_TRUE(board.IsSetUp());
  UseSearchLayerHooks(board.get());
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  board->m_usRootPlies = kRootPlies;
  board->m_ucSearchMode = 2;
  board->m_pSearchContext->m_State->m_ucWorkersPerLevel = 2;
  const TNodeResult answer = ForcedMateInstanceOf(kLevelKeys[1]).m_pNode(board.get(), FM_UNBOUNDED_LIMIT);
  // Stopped: nothing is claimed.
  EXPECT_EQ(answer, TNodeResult::NoMate);
  EXPECT_LE(host.m_iDeepest.load(), TDeepestLineHost::kStopPlies);
  problem.m_pHost = nullptr;
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

}  // namespace
