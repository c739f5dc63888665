// The scheduler level with real threads: driven as the node drives it, its
// answers against the minimax reference; its time slices and choice of the
// next slot; a stop, a pause and the destruction of a level whose workers
// still search; and a deep node that opens one.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/heuristics_entry.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/search_state_lists.h"
#include "board/solve_control.h"
#include "board/square_masks.h"
#include "mate_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/reply_claims.h"
#include "search/scheduler_level.h"

struct TSchedulerLevelTestAccess {
  static TSchedulerSlot& Slot(TSchedulerLevel& level, int i) { return level.m_Slots[i]; }
  static void SetCounts(TSchedulerLevel& level, int slots, int running) {
    level.m_ucSlotCount.store(static_cast<std::uint8_t>(slots));
    level.m_ucRunning.store(static_cast<std::uint8_t>(running));
  }
};

namespace {

using matehooks::NotKnownHooks;
using movetest::TRootBoard;
using TAccess = TSchedulerLevelTestAccess;

// One multithreading and one scheduler level, the node two plies from the
// root: the first node past the multithreading level, in the deepest (and
// only) scheduler level.
void UseOneSchedulerLevel(TChessProblem& problem, TChessboard* b) {
  problem.m_nMultithreadingLevels = 1;
  problem.m_nSchedulerLevels = 1;
  b->m_pProblem = &problem;
  b->m_usRootPlies = static_cast<std::uint16_t>(b->m_usPliesLeft + 2);
}

// The positions the levels' workers handed to their nodes' contexts.
std::uint64_t g_LevelWorkerPositions = 0;

// What the node does with a level: a worker per move, each waited on for
// its slice, the others collected meanwhile; true when a slot mates.
bool DriveLevel(TChessboard* b) {
  const std::uint64_t before = b->m_pSearchContext->m_ullLevelWorkerPositions.load();
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  auto level = OpenSchedulerLevel(b, 0);
  EXPECT_NE(level, nullptr);
  level->SetBlackSearches(&FindMateBlackToMove<0, false>, nullptr);
  bool mate = false;
  const auto take = [&](TSlotAnswer r) {
    mate = mate || r == SlotAnswerOf(TNodeResult::Mate) || level->MatingSlot() != 0;
  };
  for (int i = 0; i < n && !mate; ++i) {
    TChessboard* child = materef::PlayOnChild(b, moves[i]);
    EXPECT_NE(StartWorkerThread(level.get(), child, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(n)),
              nullptr);
    const TSlotAnswer r = WaitForWorker(level.get(), static_cast<std::uint8_t>(i));
    take(r);
    if (!IsPending(r)) continue;
    for (std::uint16_t s; !mate && (s = level->PickFinishedSlot(i + 1 < n)) != NO_SLOT;)
      take(WaitForWorker(level.get(), static_cast<std::uint8_t>(s)));
  }
  for (std::uint16_t s; !mate && (s = level->PickFinishedSlot(false)) != NO_SLOT;)
    take(WaitForWorker(level.get(), static_cast<std::uint8_t>(s)));
  level.reset();
  EXPECT_TRUE(b->m_pSearchContext->m_State.m_pLists->m_MultithreadingLevels.empty());
  g_LevelWorkerPositions += b->m_pSearchContext->m_ullLevelWorkerPositions.load() - before;
  return mate;
}

bool SchedulerLevelMates(TChessboard* b) {
  TChessProblem problem;
  const std::uint8_t mode = b->m_ucSearchMode;
  const std::uint16_t rootPlies = b->m_usRootPlies;
  UseOneSchedulerLevel(problem, b);
  b->m_ucSearchMode = 2;
  const bool mate = DriveLevel(b);
  b->m_ucSearchMode = mode;
  b->m_usRootPlies = rootPlies;
  b->m_pProblem = nullptr;
  return mate;
}

using materef::ReferenceMates;

// The answers agree with the reference, and what the workers searched
// reached their nodes' contexts (the root trace counts it there).
TEST(SchedulerLevel, AgreesWithTheReference) {
  g_LevelWorkerPositions = 0;
  const int mates = refcheck::Run({SchedulerLevelMates, ReferenceMates, {3, 5, 3}, 60, 5150, matepos::kLightMaterial});
  EXPECT_GT(mates, 60 / refcheck::kScale / 3);
  EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
  EXPECT_GT(g_LevelWorkerPositions, 0u);
}

TEST(SchedulerLevel, ThreadPriorityOneStepLower) {
  const std::int32_t cases[][2] = {{15, 2}, {2, 1}, {1, 0}, {0, -1}, {-1, -2}, {-2, -15}, {-15, -15}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(MapThreadPriority(c[0]), c[1]) << c[0];
}

TEST(SchedulerLevel, WorkerCapFollowsMemoryAndProcessors) {
  EXPECT_EQ(ComputeMaxLevelWorkers(std::uint64_t{1000} << 20, 64), 200u);  // memory: a fifth in MiB
  EXPECT_EQ(ComputeMaxLevelWorkers(std::uint64_t{64} << 30, 8), 32u);      // four per processor
  EXPECT_EQ(ComputeMaxLevelWorkers(0, 0), 1u);
}

// The slices of the deepest scheduler level and the choice among running
// slots, with slots marked as running by hand.
class SchedulerChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.Set("6k1/5ppp/8/8/8/8/8/R5K1 w", 15));
    UseOneSchedulerLevel(m_Problem, m_Root.get());
    m_Level = std::make_unique<TSchedulerLevel>(m_Root.get(), nullptr, 0);
  }
  void Run(int slot, std::uint32_t weight) {
    TAccess::Slot(*m_Level, slot).m_bNotStarted.store(0);
    TAccess::Slot(*m_Level, slot).m_uWeight.store(weight);
  }
  TChessProblem m_Problem;
  TRootBoard m_Root;
  std::unique_ptr<TSchedulerLevel> m_Level;
};

TEST_F(SchedulerChoice, SlicesAndPicks) {
  Run(0, 30);
  Run(2, 9);
  TAccess::SetCounts(*m_Level, 5, 2);
  EXPECT_EQ(m_Level->TimeSliceSeconds(0), 3);
  EXPECT_EQ(m_Level->TimeSliceSeconds(2), -1);     // a later slot: 100 ms
  EXPECT_EQ(m_Level->PickFinishedSlot(false), 0);  // 30 > 9 x 6 is false
  EXPECT_EQ(m_Level->PickFinishedSlot(true), 0);   // slot 2 has time left
  Run(2, 30);
  EXPECT_EQ(m_Level->PickFinishedSlot(true), NO_SLOT);  // every move used its main slice
  // A finished slot that was waited on comes first.
  TAccess::Slot(*m_Level, 4).m_bNotStarted.store(0);
  TAccess::Slot(*m_Level, 4).m_bDone.store(1);
  EXPECT_EQ(WaitForWorker(m_Level.get(), 4), SlotAnswerOf(TNodeResult::NotKnown));
  TAccess::SetCounts(*m_Level, 0, 0);
  for (int i : {0, 2}) TAccess::Slot(*m_Level, i).m_bNotStarted.store(1);
}

// A level on a deep position rich in men, its workers started on the
// first moves.
class DeepScheduler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Root.Set("r1b2rk1/pp3ppp/2n1pn2/q1pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w", 11));
    UseOneSchedulerLevel(m_Problem, m_Root.get());
    AttachSolveControl(m_Root.get(), &m_Control);
    m_Level = OpenSchedulerLevel(m_Root.get(), 0);
    ASSERT_NE(m_Level, nullptr);
    m_Level->SetBlackSearches(&FindMateBlackToMove<0, false>, nullptr);
    const int n = materef::LegalMoves(m_Root.get(), m_Moves);
    for (int i = 0; i < 3; ++i)
      ASSERT_NE(StartWorkerThread(m_Level.get(), materef::PlayOnChild(m_Root.get(), m_Moves[i]),
                                  static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(n)),
                nullptr);
  }
  TChessProblem m_Problem;
  TRootBoard m_Root;
  TSolveControl m_Control;
  std::unique_ptr<TSchedulerLevel> m_Level;
  TMove m_Moves[materef::kMoveRoom];
};

// Destroying a level whose workers are paused ends every one of them.
TEST_F(DeepScheduler, DestructionEndsPausedWorkers) {
  m_Level->PauseAllRunning();
  EXPECT_EQ(m_Level->FindRunningSlot(), 0);
  m_Level.reset();
  EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
  EXPECT_TRUE(m_Root->m_pSearchContext->m_State.m_pLists->m_MultithreadingLevels.empty());
}

// A stop while the node waits on a worker ends the wait; the node gives
// the level up and its workers leave.
TEST_F(DeepScheduler, StopEndsTheWait) {
  std::atomic<TSlotAnswer> result{SlotAnswerOf(TNodeResult::NoMate)};
  std::thread waiter([&] { result.store(WaitForWorker(m_Level.get(), 0)); });
  m_Control.StopAll();
  waiter.join();
  EXPECT_TRUE(m_Level->ShouldStop());
  // A stopped worker proves nothing.
  if (!IsPending(result.load())) {
    EXPECT_NE(result.load(), SlotAnswerOf(TNodeResult::Mate));
  }
  m_Level.reset();
  EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
}

// A worker that blocks until the test lets it answer a mate.
std::atomic<bool> g_WorkerMayAnswer{false};
TNodeResult MateWhenLetGo(TChessboard*) {
  while (!g_WorkerMayAnswer.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return TNodeResult::Mate;
}

// While it lives the node's look at a running worker's level comes once an
// hour: a wait that ends within the tests' patience ended because the
// worker's end woke it.
class TNoLevelLook {
 public:
  TNoLevelLook() { SetSchedulerWaitStepForTesting(3600 * 1000); }
  ~TNoLevelLook() { SetSchedulerWaitStepForTesting(-1); }
  TNoLevelLook(const TNoLevelLook&) = delete;
  TNoLevelLook& operator=(const TNoLevelLook&) = delete;
};

TEST(SchedulerLevel, EndingWorkerWakesTheWait) {
  TChessProblem problem;
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 15);
  UseOneSchedulerLevel(problem, root.get());
  g_WorkerMayAnswer.store(false);
  const TNoLevelLook noLook;
  auto level = OpenSchedulerLevel(root.get(), 0);
  ASSERT_NE(level, nullptr);
  level->SetBlackSearches(&MateWhenLetGo, nullptr);
  TMove moves[materef::kMoveRoom];
  ASSERT_GT(materef::LegalMoves(root.get(), moves), 0);
  ASSERT_NE(StartWorkerThread(level.get(), materef::PlayOnChild(root.get(), moves[0]), 0, 1), nullptr);
  // Let go once the node is most likely waiting already.
  std::thread release([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    g_WorkerMayAnswer.store(true);
  });
  EXPECT_EQ(WaitForWorker(level.get(), 0), SlotAnswerOf(TNodeResult::Mate));
  release.join();
  level.reset();
  EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
}

// A worker that answers at once, noting the thread it ran on.
std::atomic<std::thread::id> g_AnsweringThread{};
TNodeResult NoMateOnThisThread(TChessboard*) {
  g_AnsweringThread.store(std::this_thread::get_id());
  return TNodeResult::NoMate;
}

// Once the node has taken a worker's answer, the worker's thread serves the
// level's next move: a level does not hold a thread for every move it has
// started until it ends.
TEST(SchedulerLevel, AnAnsweredWorkersThreadServesTheNextMove) {
  TChessProblem problem;
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 15);
  UseOneSchedulerLevel(problem, root.get());
  auto level = OpenSchedulerLevel(root.get(), 0);
  ASSERT_NE(level, nullptr);
  level->SetBlackSearches(&NoMateOnThisThread, nullptr);
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(root.get(), moves);
  ASSERT_GE(n, 3);
  std::thread::id first;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(StartWorkerThread(level.get(), materef::PlayOnChild(root.get(), moves[i]), static_cast<std::uint8_t>(i),
                                static_cast<std::uint8_t>(n)),
              nullptr);
    EXPECT_EQ(WaitForWorker(level.get(), static_cast<std::uint8_t>(i)), SlotAnswerOf(TNodeResult::NoMate));
    if (i == 0) first = g_AnsweringThread.load();
    EXPECT_EQ(g_AnsweringThread.load(), first) << "move " << i;
  }
  level.reset();
  EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
}

// A worker's clone is made outside the level lock while other threads mark
// the node's line answered: the clone reads the pause word as the atomic
// it is (ThreadSanitizer sees the race otherwise), starts unpaused, and
// carries the mark as it stood and the rest of the state unchanged.
TEST(SchedulerLevel, WorkerCloneWhileAnotherThreadMarksTheNodesLine) {
  TChessProblem problem;
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 15);
  UseOneSchedulerLevel(problem, root.get());
  TSearchStatePlain& node = root.get()->m_pSearchContext->m_State.m_Plain;
  node.m_Line.m_usPlyMaxValues[3] = 4711;
  auto level = OpenSchedulerLevel(root.get(), 0);
  ASSERT_NE(level, nullptr);
  std::atomic<bool> done{false};
  std::thread marker([&] {
    for (bool on = true; !done.load(); on = !on) MarkRootMoveAnswered(node, on);
  });
  for (int i = 0; i < 200; ++i) {
    TChessboard* worker = level->MakeWorkerBoard(root.get(), i == 0);
    ASSERT_NE(worker, nullptr);
    const TSearchStatePlain& clone = worker->m_pSearchContext->m_State.m_Plain;
    EXPECT_EQ(LoadPauseWord(clone) & 0xFFU, 0u);
    EXPECT_EQ(LoadPauseWord(clone) & ~0x1FFU, 0u);
    EXPECT_EQ(clone.m_Line.m_usPlyMaxValues[3], 4711);
    FreeSearchContext(worker);
    delete worker;
  }
  done.store(true);
  marker.join();
  MarkRootMoveAnswered(node, false);
}

// Below the node every White node gives up at once (its filter keeps no
// move, in a pass that lets it prune), so that each worker answers quickly;
// only the mate is proven.
TWhiteFilterResult NothingBelowTheNode(TChessboard* b, int count, TMove*, bool) {
  return {.m_iKept = b->m_usPliesLeft >= 15 ? count : 0};
}

// A deep node opens a level and finds the mate through its workers.
TEST(SchedulerLevelNode, DeepNodeMatesThroughItsWorkers) {
  TChessProblem problem;
  problem.m_nMultithreadingLevels = 1;
  problem.m_nSchedulerLevels = 1;
  TRootBoard root("7k/R5pp/8/8/8/8/8/6K1 w", 15);
  TSearchHookTables hooks = NotKnownHooks();
  THeuristicsEntry entry = PassThroughHeuristicsEntry();
  entry.FilterWhiteCandidates = NothingBelowTheNode;
  root->m_pSearchContext->m_Hooks = hooks.Pointers();
  root->m_pSearchContext->m_Hooks.m_pHeuristics = &entry;
  root->m_usRootPlies = 17;
  root->m_pProblem = &problem;
  root->m_ucSearchMode = 1;
  EXPECT_EQ(FindMate(root.get(), false), TNodeResult::Mate);
  EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
  EXPECT_TRUE(root->m_pSearchContext->m_State.m_pLists->m_MultithreadingLevels.empty());
}

// The White men after each of the node's moves, in the order the level's
// workers reached the White nodes below them (each move once).
std::mutex g_ReachedLock;
std::vector<std::uint64_t> g_Reached;

TWhiteFilterResult RecordBelowTheNode(TChessboard* b, int count, TMove*, bool) {
  if (b->m_usPliesLeft >= 15) return {.m_iKept = count};
  const std::uint64_t men = square_masks::MenOfColour(b, WHITE);
  const std::lock_guard lock(g_ReachedLock);
  if (std::find(g_Reached.begin(), g_Reached.end(), men) == g_Reached.end()) g_Reached.push_back(men);
  return {.m_iKept = 0};
}

// A deep node whose level's workers search the moves of a threaded root
// move's line; another worker on the root move may hold one of them.
class TClaimedSchedulerNode {
 public:
  static constexpr const char* kFen = "k7/8/8/8/8/8/8/4K2R w";  // no mate within the node's plies
  static constexpr int kPlies = 15;

  explicit TClaimedSchedulerNode(std::uint8_t goal = MODE_ALL_SOLUTIONS)
      : m_Hooks(NotKnownHooks()), m_Entry(PassThroughHeuristicsEntry()) {
    MakeStartBoard(&m_Problem, 2, 8);
    m_Problem.m_nModeBits = static_cast<std::uint8_t>(goal | MODE_THREADS);
    m_Problem.m_nMultithreadingLevels = 1;
    m_Problem.m_nSchedulerLevels = 1;
    GetRootBoard(&m_Problem)->m_vecReplyClaims.push_back(std::make_unique<TReplyClaimTable>());
    m_Entry.FilterWhiteCandidates = RecordBelowTheNode;
  }
  ~TClaimedSchedulerNode() { FreeStartBoard(&m_Problem); }

  // Worker w's board on the root move's line (slot 0: a serial solve).
  TChessboard* Node(int w, std::uint8_t slot) {
    TRootBoard& board = m_Boards[w];
    EXPECT_TRUE(board.Set(kFen, kPlies));
    board->m_usRootPlies = kPlies + 2;
    board->m_pProblem = &m_Problem;
    board->m_ucSearchMode = 1;
    board->m_pSearchContext->m_Hooks = m_Hooks.Pointers();
    board->m_pSearchContext->m_Hooks.m_pHeuristics = &m_Entry;
    TThreadControl& thread = StateOf(board.get()).m_Thread;
    thread.m_shSlotId = static_cast<std::int16_t>(w);
    thread.m_ucRootMoveSlot = slot;
    return board.get();
  }

  // The White men after each move, in the order the node searched them.
  std::vector<std::uint64_t> Search(TChessboard* node) {
    g_Reached.clear();
    // Not proven either way: the nodes below gave up.
    EXPECT_FALSE(IsMate(FindMate(node, false)));
    EXPECT_EQ(g_RunningLevelWorkers.load(), 0);
    return g_Reached;
  }

 private:
  TChessProblem m_Problem;
  TSearchHookTables m_Hooks;
  THeuristicsEntry m_Entry;
  TRootBoard m_Boards[2];
};

// In a solve for every key the node's level leaves a move another worker
// on the root move searches for the end of its list, as a node without a
// level does: the root move's workers spread over the upper White nodes
// instead of walking them in one order. In a solve for the first key the
// node keeps its order (the root move's claims may be another analysis's).
TEST(SchedulerLevelNode, LeavesAMoveAnotherWorkerHoldsForTheEndInASolveForEveryKey) {
  TClaimedSchedulerNode fixture;
  const std::vector<std::uint64_t> serial = fixture.Search(fixture.Node(0, 0));
  ASSERT_GE(serial.size(), 3u);
  std::vector<std::uint64_t> firstLast(serial.begin() + 1, serial.end());
  firstLast.push_back(serial.front());

  for (const auto& [goal, expected] : {std::pair{MODE_ALL_SOLUTIONS, firstLast}, std::pair{MODE_KEY_MOVE, serial}}) {
    // The same walk on the threaded line, with the first move held by worker 1.
    TClaimedSchedulerNode threaded(goal);
    TChessboard* node = threaded.Node(0, 1);
    TReplyClaim held(threaded.Node(1, 1));
    ASSERT_TRUE(held.Applies());
    ASSERT_EQ(threaded.Search(node), serial) << "goal " << int{goal};
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(node, moves);
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
      if (square_masks::MenOfColour(materef::PlayOnChild(node, moves[i]), WHITE) == serial.front()) first = i;
    ASSERT_GE(first, 0);
    ASSERT_FALSE(held.LeavesForLast(moves, n, first));
    EXPECT_EQ(threaded.Search(node), expected) << "goal " << int{goal};
  }
}

}  // namespace
