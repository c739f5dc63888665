// The workers of the generic node's multithreading levels: their records
// and queue, what a worker runs for its record's key, the node keys, and
// the rules by which a node hands its moves off.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "board/heuristics_entry.h"
#include "board/search_context.h"
#include "board/search_hooks.h"
#include "board/search_state_lists.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "mate_hooks.h"
#include "mate_positions.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "reference_check.h"
#include "search/find_mate.h"
#include "search/find_mate_hand_off.h"
#include "search/find_mate_thread_params.h"
#include "search/worker_nodes.h"

namespace {

using matehooks::NotKnownHooks;
using movetest::TRootBoard;

constexpr std::size_t kWorkerStack = 1u << 20;

// The level hands its workers the node's moves.
void FillShared(TSharedMoveList& shared, TChessboard* b) {
  TMove moves[materef::kMoveRoom];
  const int n = materef::LegalMoves(b, moves);
  std::copy_n(moves, n, shared.m_Moves);
  shared.m_ucCount = static_cast<std::uint8_t>(n);
  shared.m_ucNextIndex = 0;
}

void WaitUntilDone(const TFindMateThreadParams& record) {
  while (record.m_cState.load() != WORKER_DONE) std::this_thread::yield();
}

TEST(FindMateWorkerQueue, FreshRecordsAndRemovalOfBareOnes) {
  TFindMateWorkerQueue queue;
  queue.Resize(3);
  ASSERT_EQ(queue.Size(), 3u);
  const TFindMateThreadParams* first = &queue[0];
  for (std::size_t i = 0; i < queue.Size(); ++i) {
    const TFindMateThreadParams& r = queue[i];
    EXPECT_EQ(r.m_Result.load(), WORKER_NO_RESULT);
    EXPECT_EQ(r.m_shPlyResult.load(), 0);
    EXPECT_EQ(r.m_cState.load(), WORKER_WAIT);
    EXPECT_EQ(r.m_shWorkerId, -1);
    EXPECT_EQ(r.m_pWorkerBoard, nullptr);
    EXPECT_EQ(r.m_pStartBoard, nullptr);
    EXPECT_EQ(r.m_pSharedMoveList, nullptr);
    EXPECT_FALSE(r.m_hThread.IsOpen());
    EXPECT_EQ(r.m_uThreadId, 0u);
    EXPECT_EQ(r.m_Key, TNodeKey{});  // the main node, no moves log
  }
  // Records never got a board or a thread: removing them frees nothing,
  // and the records before them stay where they are.
  queue.Resize(1);
  EXPECT_EQ(queue.Size(), 1u);
  queue.Resize(40);
  EXPECT_EQ(&queue[0], first);
  queue.Resize(0);
  EXPECT_EQ(queue.Size(), 0u);
}

// A worker prepared from a node searches a copy of it in its own context:
// the node and its thread's stack stay as they were.
TEST(FindMateWorkerQueue, PreparedRecordSearchesACopyOfTheNode) {
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 3);
  ASSERT_TRUE(root.IsSetUp());
  TSharedMoveList shared;
  FillShared(shared, root.get());
  TFindMateWorkerQueue queue;
  queue.Resize(1);
  TFindMateThreadParams& r = queue[0];
  PrepareFindMateWorker(r, root.get(), 7, kGenericNodeKey<0, true>, &shared);
  ASSERT_NE(r.m_pWorkerBoard, nullptr);
  TSearchContext* clone = r.m_pWorkerBoard->m_pSearchContext;
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, root->m_pSearchContext);
  EXPECT_EQ(r.m_pStartBoard, &clone->m_pNodeStack[root->m_usPliesLeft + 1]);
  EXPECT_EQ(r.m_pStartBoard->m_pSearchContext, clone);
  EXPECT_EQ(std::memcmp(r.m_pStartBoard->m_ucSquares, root->m_ucSquares, 64), 0);
  EXPECT_EQ(clone->m_State->m_Thread.m_shSlotId, 7);
  EXPECT_EQ(r.m_shWorkerId, 7);
  EXPECT_EQ(r.m_Key, (kGenericNodeKey<0, true>));
  EXPECT_EQ(r.m_pSharedMoveList, &shared);

  r.m_cState.exchange(WORKER_RUNNING);
  FindMateMultithreadingLevelThreadProc(&r);  // on this thread
  EXPECT_EQ(r.m_cState.load(), WORKER_DONE);
  EXPECT_EQ(r.m_Result.load(), TNodeResult::Mate);  // Ra8 mates
  EXPECT_EQ(root->m_pSearchContext->m_State->m_Thread.m_shSlotId, 0);
}

// Whatever state the workers reached, the queue's end waits for their
// threads and frees their boards (the sanitizers see a leak or a use after
// free); a worker never released is told to leave.
TEST(FindMateWorkerQueue, DestructionEndsEveryWorker) {
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 3);
  TSharedMoveList shared;
  FillShared(shared, root.get());
  {
    TFindMateWorkerQueue queue;
    queue.Resize(3);
    for (std::size_t i = 0; i < 3; ++i) {
      PrepareFindMateWorker(queue[i], root.get(), static_cast<std::int16_t>(i + 1), kGenericNodeKey<0, false>, &shared);
      ASSERT_TRUE(queue[i].m_hThread.Start(FindMateMultithreadingLevelThreadProc, &queue[i], kWorkerStack,
                                           &queue[i].m_uThreadId));
      EXPECT_NE(queue[i].m_uThreadId, 0u);
    }
    queue[0].m_cState.exchange(WORKER_RUNNING);
    WaitUntilDone(queue[0]);
    EXPECT_EQ(queue[0].m_Result.load(), TNodeResult::Mate);
    queue[1].m_cState.exchange(WORKER_LEAVE);
    // queue[2] still waits.
  }
  SUCCEED();
}

// A worker on its own thread answers what White can force on the node, by
// the plain-minimax reference.
bool WorkerMates(TChessboard* b) {
  const std::uint8_t mode = b->m_ucSearchMode;
  b->m_ucSearchMode = 2;
  TSharedMoveList shared;
  FillShared(shared, b);
  TFindMateWorkerQueue queue;
  queue.Resize(1);
  PrepareFindMateWorker(queue[0], b, 1, kGenericNodeKey<0, false>, &shared);
  b->m_ucSearchMode = mode;
  EXPECT_TRUE(queue[0].m_hThread.Start(FindMateMultithreadingLevelThreadProc, &queue[0], kWorkerStack));
  queue[0].m_cState.exchange(WORKER_RUNNING);
  WaitUntilDone(queue[0]);
  const TNodeResult result = queue[0].m_Result.load();
  EXPECT_TRUE(result == TNodeResult::Mate || result == TNodeResult::NoMate) << static_cast<int>(result);
  return result == TNodeResult::Mate;
}

using materef::ReferenceMates;

TEST(FindMateWorkerQueue, WorkerAgreesWithTheReference) {
  const int mates = refcheck::Run({WorkerMates, ReferenceMates, {1, 3, 5}, 120, 9191, matepos::kLightMaterial});
  EXPECT_GT(mates, 120 / refcheck::kScale / 3);
}

// Every generic key finds the probing node of its own kind and log switch;
// a key without an instance finds none.
TEST(FindMateWorkerQueue, NodeKindsAndTheirNodes) {
  EXPECT_EQ(WorkerNodeOf(kGenericNodeKey<0, false>), (&FindMateOnSharedList<0, false>));
  EXPECT_EQ(WorkerNodeOf(kGenericNodeKey<0, true>), (&FindMateOnSharedList<0, true>));
  EXPECT_EQ(WorkerNodeOf(kGenericNodeKey<1, false>), (&FindMateOnSharedList<1, false>));
  EXPECT_EQ(WorkerNodeOf(kGenericNodeKey<1, true>), (&FindMateOnSharedList<1, true>));
  EXPECT_EQ(WorkerNodeOf(kGenericNodeKey<2, false>), (&FindMateOnSharedList<2, false>));
  EXPECT_EQ(WorkerNodeOf(kGenericNodeKey<2, true>), (&FindMateOnSharedList<2, true>));
  EXPECT_EQ(WorkerNodeOf(TNodeKey{TNodeFamily::Generic, 3}), nullptr);
  EXPECT_EQ(WorkerNodeOf(TNodeKey{TNodeFamily::Generic, 255, true}), nullptr);
  // A forced-mate parameter on a generic key names no generic node; a
  // forced-mate key needs the forced-mate layer's table, and without it
  // fails rather than answering.
  EXPECT_EQ(WorkerNodeOf(TNodeKey{TNodeFamily::Generic, 0, false, 3}), nullptr);
  TNodeKey forced{TNodeFamily::ForcedMate, 0, false, 3, 1, 1, 0, 9};
  EXPECT_THROW(WorkerNodeOf(forced), std::logic_error);

  // A kind outside 0 to 2 answers 0 without searching, even where White
  // mates.
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 3);
  TFindMateWorkerQueue queue;
  queue.Resize(1);
  PrepareFindMateWorker(queue[0], root.get(), 1, TNodeKey{TNodeFamily::Generic, 3}, nullptr);
  const std::uint64_t before = queue[0].m_pStartBoard->m_pSearchContext->m_State->m_Counters.m_ullOwnPositionCount;
  queue[0].m_cState.exchange(WORKER_RUNNING);
  FindMateMultithreadingLevelThreadProc(&queue[0]);
  EXPECT_EQ(queue[0].m_Result.load(), TNodeResult::NoMate);
  EXPECT_EQ(queue[0].m_cState.load(), WORKER_DONE);
  EXPECT_EQ(queue[0].m_pStartBoard->m_pSearchContext->m_State->m_Counters.m_ullOwnPositionCount, before);
}

// A stop the search raised for its own slot is lowered by its worker, but
// a stop of the whole solve stays.
TEST(FindMateWorkerQueue, WorkerLowersOnlyItsOwnStop) {
  struct TCase {
    std::int16_t target;
    TSolveState after;
  };
  for (const TCase c : {TCase{5, TSolveState::Run}, TCase{TARGET_ALL_THREADS, TSolveState::Stop}}) {
    TSolveControl control;
    TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 3);
    AttachSolveControl(root.get(), &control);
    TFindMateWorkerQueue queue;
    queue.Resize(1);
    PrepareFindMateWorker(queue[0], root.get(), 5, kGenericNodeKey<0, false>, nullptr);
    control.SetState(TSolveState::Stop, c.target);
    queue[0].m_pStartBoard->m_pSearchContext->m_State->m_Thread.m_bSelfStopRequested = true;
    queue[0].m_cState.exchange(WORKER_RUNNING);
    FindMateMultithreadingLevelThreadProc(&queue[0]);
    EXPECT_EQ(control.State(), c.after) << c.target;
    EXPECT_FALSE(queue[0].m_pStartBoard->m_pSearchContext->m_State->m_Thread.m_bSelfStopRequested);
  }
}

// An exception of the worker's search stays in its record, for the level
// to throw on its own thread; the result proves nothing.
TWhiteFilterResult ThrowingFilter(TChessboard*, int, TMove*, bool) { throw std::runtime_error("filter failed"); }

TEST(FindMateWorkerQueue, WorkerKeepsTheExceptionOfItsSearch) {
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 9);
  TSearchHookTables hooks = NotKnownHooks();
  THeuristicsEntry entry = PassThroughHeuristicsEntry();
  entry.FilterWhiteCandidates = ThrowingFilter;
  root->m_pSearchContext->m_Hooks = hooks.Pointers();
  root->m_pSearchContext->m_Hooks.m_pHeuristics = &entry;
  TFindMateWorkerQueue queue;
  queue.Resize(1);
  PrepareFindMateWorker(queue[0], root.get(), 1, kGenericNodeKey<0, false>, nullptr);
  ASSERT_TRUE(queue[0].m_hThread.Start(FindMateMultithreadingLevelThreadProc, &queue[0], kWorkerStack));
  queue[0].m_cState.exchange(WORKER_RUNNING);
  WaitUntilDone(queue[0]);
  EXPECT_EQ(queue[0].m_Result.load(), TNodeResult::Doubtful);
  ASSERT_TRUE(queue[0].m_pException);
  EXPECT_THROW(std::rethrow_exception(queue[0].m_pException), std::runtime_error);
}

// Each instance's key names its kind and log switch, so the workers run
// the probing node of the caller's family, also below a node without
// register probes.
TEST(FindMateFanOut, InstancesWriteTheirCallersKindAndLog) {
  EXPECT_EQ((kGenericNodeKey<0, false>.m_ucKind), 0);
  EXPECT_FALSE((kGenericNodeKey<0, false>.m_bLogMoves));
  EXPECT_EQ((kGenericNodeKey<0, true>.m_ucKind), 0);
  EXPECT_TRUE((kGenericNodeKey<0, true>.m_bLogMoves));
  EXPECT_EQ((kGenericNodeKey<1, false>.m_ucKind), 1);
  EXPECT_TRUE((kGenericNodeKey<1, true>.m_bLogMoves));
  EXPECT_EQ((kGenericNodeKey<2, false>.m_ucKind), 2);
  EXPECT_TRUE((kGenericNodeKey<2, true>.m_bLogMoves));
  // The level of FindMateWithoutRegisterProbes runs the probing node.
  const TNodeKey bareNodeLevel = kGenericNodeKey<0, false>;
  EXPECT_EQ(WorkerNodeOf(bareNodeLevel), (&FindMateOnSharedList<0, false>));
}

// A node of a solve with two multithreading levels and six scheduler
// levels, `played` plies below a root of `rootPlies`.
class HandOffRules : public ::testing::Test {
 protected:
  TChessboard* Node(int rootPlies, int played) {
    m_Problem.m_nMultithreadingLevels = 2;
    m_Problem.m_nSchedulerLevels = 6;
    m_Root.Set("6k1/5ppp/8/8/8/8/8/R5K1 w", rootPlies - played);
    m_Root->m_usRootPlies = static_cast<std::uint16_t>(rootPlies);
    m_Root->m_pProblem = &m_Problem;
    return m_Root.get();
  }
  TChessProblem m_Problem;
  TRootBoard m_Root;
};

TEST_F(HandOffRules, MultithreadingLevelNearTheRootOnly) {
  struct TCase {
    int rootPlies, played;
    std::uint16_t flags;
    bool handOff;
  };
  const TCase cases[] = {
      {21, 0, 0, false},                      // the root never hands off
      {21, 2, 0, true},                       // White's second move
      {21, 4, 0, false},                      // White's third: beyond two levels
      {13, 2, 0, false},                      // 11 plies left
      {13, 2, NF_PARALLEL_THRESHOLD, true},   // ... with the lowered threshold
      {11, 2, NF_PARALLEL_THRESHOLD, false},  // 9 plies left
      {15, 2, 0, true},                       // 13 plies left
  };
  for (const TCase& c : cases) {
    TChessboard* b = Node(c.rootPlies, c.played);
    b->m_usNodeFlags = c.flags;
    EXPECT_EQ(ShouldHandOffToMultithreadingLevel(b, 10, false, false), c.handOff) << c.rootPlies << " " << c.played;
  }
}

TEST(HandOffRule, MultithreadingLevelRefusals) {
  using TChange = void (*)(TChessboard*, TChessProblem&);
  const TChange changes[] = {
      [](TChessboard* b, TChessProblem&) { b->m_pSearchContext->m_State->m_Counters.m_ucQuickerMateNesting = 1; },
      [](TChessboard* b, TChessProblem&) { b->m_pSearchContext->m_State->m_Counters.m_ucShortMateNesting = 1; },
      [](TChessboard* b, TChessProblem&) { b->m_pSearchContext->m_State->m_Thread.m_shForkGuard = 3; },
      [](TChessboard* b, TChessProblem&) { b->m_pSearchContext->m_State->m_Counters.m_ucCandidateFilterNesting = 1; },
      [](TChessboard* b, TChessProblem&) { b->m_pSearchContext->m_State->m_Thread.m_bInScorerSearch = true; },
      [](TChessboard* b, TChessProblem&) { b->m_uiSpecialHeuristics |= SH_ZUGZWANGTRIANGLES; },
      [](TChessboard*, TChessProblem& p) { p.m_bDefenceAnalysis = 1; },
      [](TChessboard*, TChessProblem& p) { p.m_bPositionAnalysis = 1; },
      [](TChessboard*, TChessProblem& p) { p.m_nMultithreadingLevels = 0; },
      [](TChessboard* b, TChessProblem&) { b->m_pProblem = nullptr; },
  };
  int i = 0;
  for (const TChange change : changes) {
    TChessProblem problem;
    problem.m_nMultithreadingLevels = 2;
    TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 19);
    root->m_usRootPlies = 21;
    root->m_pProblem = &problem;
    ASSERT_TRUE(ShouldHandOffToMultithreadingLevel(root.get(), 10, false, false));
    change(root.get(), problem);
    EXPECT_FALSE(ShouldHandOffToMultithreadingLevel(root.get(), 10, false, false)) << "change " << i++;
  }
  TChessProblem problem;
  problem.m_nMultithreadingLevels = 2;
  TRootBoard root("6k1/5ppp/8/8/8/8/8/R5K1 w", 19);
  root->m_usRootPlies = 21;
  root->m_pProblem = &problem;
  EXPECT_FALSE(ShouldHandOffToMultithreadingLevel(root.get(), 1, false, false));  // one move
  EXPECT_FALSE(ShouldHandOffToMultithreadingLevel(root.get(), 10, true, false));  // more pieces to come
  EXPECT_FALSE(ShouldHandOffToMultithreadingLevel(root.get(), 10, false, true));  // a handed-over list
}

// With 2 multithreading and 6 scheduler levels the nodes of White's third
// to eighth moves may open a scheduler level; beyond them only the custom
// scheduler with two or more marked moves.
TEST_F(HandOffRules, SchedulerLevelsBeyondTheMultithreadingLevels) {
  struct TCase {
    int played;
    int flagged;
    bool custom;
    bool opens;
  };
  const TCase cases[] = {
      {2, 0, false, false}, {4, 0, false, true}, {14, 0, false, true}, {16, 0, false, false},
      {16, 1, true, false}, {16, 2, true, true}, {2, 2, true, false},
  };
  for (const TCase& c : cases) {
    TChessboard* b = Node(41, c.played);
    m_Problem.m_bCustomScheduler = c.custom ? 1 : 0;
    EXPECT_EQ(ShouldOpenSchedulerLevel(b, c.flagged), c.opens) << c.played << " " << c.flagged;
  }
}

TEST_F(HandOffRules, SchedulerLevelDepthAndRefusals) {
  struct TCase {
    int pliesLeft;
    std::uint16_t flags;
    bool opens;
  };
  for (const TCase c : {TCase{17, 0, true}, TCase{15, 0, true}, TCase{15, NF_DEPTH_VARIANT, false}, TCase{13, 0, false},
                        TCase{19, NF_DEPTH_VARIANT, true}}) {
    TChessboard* b = Node(c.pliesLeft + 6, 6);
    b->m_usNodeFlags = c.flags;
    EXPECT_EQ(ShouldOpenSchedulerLevel(b, 0), c.opens) << c.pliesLeft;
  }
  TChessboard* b = Node(31, 6);
  ASSERT_TRUE(ShouldOpenSchedulerLevel(b, 0));
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  st.m_Thread.m_bSchedulerOff = true;
  EXPECT_FALSE(ShouldOpenSchedulerLevel(b, 0));
  st.m_Thread.m_bSchedulerOff = false;
  st.m_HeuristicLine.m_QueenLine.m_cQueenLineSquare = 12;
  EXPECT_FALSE(ShouldOpenSchedulerLevel(b, 0));
  st.m_HeuristicLine.m_QueenLine.m_cQueenLineSquare = -1;
  m_Problem.m_bRegisterProbeUsed.store(1);
  EXPECT_FALSE(ShouldOpenSchedulerLevel(b, 0));
  m_Problem.m_bRegisterProbeUsed.store(0);
  b->m_uiSpecialHeuristics |= SH_SINGLEQUEENMATE;
  EXPECT_FALSE(ShouldOpenSchedulerLevel(b, 0));
  b->m_ucSearchMode = 2;
  EXPECT_TRUE(ShouldOpenSchedulerLevel(b, 0));
  m_Problem.m_nSchedulerLevels = 0;
  EXPECT_FALSE(ShouldOpenSchedulerLevel(b, 0));
}

TEST_F(HandOffRules, AThreadOpensAtMostTwelveSchedulerLevels) {
  TChessboard* b = Node(31, 6);
  auto& levels = b->m_pSearchContext->m_State.m_pLists->m_MultithreadingLevels;
  for (std::uint16_t k = 0; k < 11; ++k) levels[k] = nullptr;
  EXPECT_TRUE(HasRoomForSchedulerLevel(b));
  levels[11] = nullptr;
  EXPECT_FALSE(HasRoomForSchedulerLevel(b));
  levels.clear();
}

}  // namespace
