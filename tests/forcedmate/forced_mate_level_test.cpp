// The forced-mate node's multithreading level with real threads: a node
// that shares its moves with 1, 2 or 8 workers answers what it answers
// alone, and leaves the same certain entries in the register; a level that
// cannot start its threads leaves the node to search alone; every mate
// claimed with workers is a mate of the minimax reference; a stop while
// the workers search ends them all and lets nothing be claimed or stored;
// and the worker dispatch reaches its owner's instance for every key a
// spawner writes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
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
#include "forcedmate/forced_mate_root_search.h"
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
#include "session/forced_mate_solve.h"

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
  board->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = static_cast<std::uint8_t>(workers);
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
  board->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 2;
  ASSERT_TRUE(problem.SetState(TSolveState::Pause, board->m_pSearchContext->m_State->m_Thread.m_shSlotId));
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
  board->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 2;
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

// A host that, with stops on, stops the whole solve at every progress
// report from a thread other than the given slot's, and notes the register's
// count at the first. Every node at 11 plies reports before anything else,
// and below a 13-ply node no mate of two moves or more is proven without
// one: the workers prove nothing the stop could let through.
class TWorkerStopHost : public IEngineHost {
 public:
  TWorkerStopHost(TChessProblem& problem, int nodeSlot, bool stops)
      : m_Problem(problem), m_iNodeSlot(nodeSlot), m_bStops(stops) {}
  void ReportProgress(TProgressSource* source, const TProgressSource*) override {
    if (source == nullptr) return;
    if (StateOf(static_cast<const TChessboard*>(source)).m_Thread.m_shSlotId == m_iNodeSlot) return;
    std::lock_guard lock(m_Mutex);
    ++m_iWorkerReports;
    if (!m_bStops) return;
    m_Problem.StopAll();
    if (m_iWorkerReports == 1) m_uEntriesAtStop = GetTemporaryRegister(&m_Problem).GetElementsIn();
  }
  int WorkerReports() {
    std::lock_guard lock(m_Mutex);
    return m_iWorkerReports;
  }
  std::uint32_t EntriesAtStop() {
    std::lock_guard lock(m_Mutex);
    return m_uEntriesAtStop;
  }

 private:
  TChessProblem& m_Problem;
  const int m_iNodeSlot;
  const bool m_bStops;
  std::mutex m_Mutex;
  int m_iWorkerReports = 0;
  std::uint32_t m_uEntriesAtStop = 0;
};

struct TStopOutcome {
  TNodeResult m_Answer;
  std::uint8_t m_Stored;  // the node's entry
  int m_iWorkerReports;
  std::uint32_t m_uEntriesAtStop;
  std::uint32_t m_uEntries;  // after the search
};

// The level-3 node at fen, 13 plies left two plies below the line's root,
// with the workers, stopped or not.
TStopOutcome SearchWithWorkerStop(const std::string& fen, int workers, bool stops) {
  constexpr int kNodePlies = 13;  // its own thread does not report
  TChessProblem problem;
  GetTemporaryRegister(&problem).SetSlotCount(4096);
  problem.m_nMultithreadingLevels = 2;
  TRootBoard board(fen.c_str(), kNodePlies);
  UseSearchLayerHooks(board.get());
  TWorkerStopHost host(problem, board->m_pSearchContext->m_State->m_Thread.m_shSlotId, stops);
  problem.m_pHost = &host;
  board->m_pProblem = &problem;
  AttachSolveControl(board.get(), &problem);
  board->m_usRootPlies = kNodePlies + 2;
  board->m_ucSearchMode = 2;
  board->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = static_cast<std::uint8_t>(workers);
  TStopOutcome outcome{};
  outcome.m_Answer = ForcedMateInstanceOf(kLevelKeys[1]).m_pNode(board.get(), FM_UNBOUNDED_LIMIT);
  outcome.m_Stored = LookupTemporaryRegister(*problem.m_TemporaryRegister, board.get(), kNodePlies);
  outcome.m_iWorkerReports = host.WorkerReports();
  outcome.m_uEntriesAtStop = host.EntriesAtStop();
  outcome.m_uEntries = GetTemporaryRegister(&problem).GetElementsIn();
  problem.m_pHost = nullptr;
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
  return outcome;
}

// A stop that comes while the node's workers search reaches each of them:
// the level ends, the node claims no mate where it mates without the stop,
// and the register gains nothing from the moment of the stop, the node's
// own entry least of all.
TEST(ForcedMateLevel, AStopWhileTheWorkersSearchReachesEveryOneAndStoresNothing) {
  // Mates the node's own probe does not find, so that its workers prove
  // them, none of them a mate in one: every proof passes a node at 11
  // plies, which reports first.
  const char* const fens[] = {"8/5R2/k1N5/8/8/8/1K6/3Q4 w", "7k/8/8/8/Q7/5K2/8/8 w", "8/2P4k/4R3/1p6/6N1/8/8/5K2 w",
                              "8/6R1/8/8/8/2Qp4/3K3r/5k2 w"};
  for (const char* fen : fens) {
    TRootBoard board(fen, 1);
    ASSERT_TRUE(board.IsSetUp()) << fen;
    ASSERT_FALSE(materef::WhiteMatesWithin(board.get(), 1)) << fen;
    for (const int workers : {2, 4}) {
      const TStopOutcome free = SearchWithWorkerStop(fen, workers, false);
      ASSERT_EQ(free.m_Answer, TNodeResult::Mate) << fen << ", " << workers;
      EXPECT_EQ(free.m_Stored, REGISTER_MATE) << fen << ", " << workers;
      const TStopOutcome cut = SearchWithWorkerStop(fen, workers, true);
      EXPECT_GT(cut.m_iWorkerReports, 0) << fen << ", " << workers;
      EXPECT_EQ(cut.m_Answer, TNodeResult::NoMate) << fen << ", " << workers;
      EXPECT_EQ(cut.m_Stored, REGISTER_UNKNOWN) << fen << ", " << workers;
      EXPECT_EQ(cut.m_uEntries, cut.m_uEntriesAtStop) << fen << ", " << workers;
    }
  }
}

// The root search on four threads, its nodes sharing their moves with
// workers of their own: a stop at the first report of any thread (Kd5, Rh1
// against Ka8 in seven moves, so that every proof passes a node at 11
// plies) ends every thread; no key is reported and nothing is stored from
// the stop on, the root least of all. Without the stop a key is proven.
TEST(SearchForcedMateRootMoves, AStopWithWorkersReportsNoKeyAndStoresNothing) {
  constexpr int kAnySlot = -1000;  // no thread's: every report stops
  for (const bool stops : {true, false}) {
    TChessProblem problem;
    SetDirectMateMoves(&problem, 7);
    ASSERT_TRUE(SetUpPosition(*problem.m_pStartBoard, "k7/8/8/3K4/8/8/8/7R w", 13));
    EnsureSearchContext(problem.m_pStartBoard);
    UseSearchLayerHooks(problem.m_pStartBoard);
    problem.m_nMultithreadingLevels = 2;
    problem.m_pStartBoard->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 2;
    TWorkerStopHost host(problem, kAnySlot, stops);
    problem.m_pHost = &host;
    TForcedMateRootSearchSettings settings;
    settings.m_iLevel = 4;
    settings.m_uThreads = 4;
    const TForcedMateRootSearchResult result = SolveWithForcedMateRoot(&problem, settings);
    problem.m_pHost = nullptr;
    EXPECT_GT(host.WorkerReports(), 0) << stops;
    const std::uint8_t root = LookupTemporaryRegister(*problem.m_TemporaryRegister, problem.m_pStartBoard, 13);
    if (stops) {
      EXPECT_TRUE(result.m_bStopped);
      EXPECT_TRUE(result.m_vKeys.empty());
      EXPECT_EQ(root, REGISTER_UNKNOWN);
      EXPECT_EQ(GetTemporaryRegister(&problem).GetElementsIn(), host.EntriesAtStop());
    } else {
      EXPECT_FALSE(result.m_bStopped);
      EXPECT_FALSE(result.m_vKeys.empty());
      EXPECT_EQ(root, REGISTER_MATE);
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
  board->m_pSearchContext->m_State->m_Thread.m_ucWorkersPerLevel = 2;
  const TNodeResult answer = ForcedMateInstanceOf(kLevelKeys[1]).m_pNode(board.get(), FM_UNBOUNDED_LIMIT);
  // Stopped: nothing is claimed.
  EXPECT_EQ(answer, TNodeResult::NoMate);
  EXPECT_LE(host.m_iDeepest.load(), TDeepestLineHost::kStopPlies);
  problem.m_pHost = nullptr;
  board->m_pProblem = nullptr;
  AttachSolveControl(board.get(), nullptr);
}

}  // namespace
