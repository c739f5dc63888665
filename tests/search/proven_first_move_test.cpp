// A line whose first move the root has proven elsewhere: which lines the
// hint-move queue names, how a thread stops its own line and lowers the stop
// again, and that a node or a level whose line stopped this way claims
// nothing, while the same search without the key published gives its
// verdict.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/search_context.h"
#include "board/solve_control.h"
#include "mate_reference.h"
#include "move_test_helpers.h"
#include "problem/chess_problem.h"
#include "register/hint_move_queue.h"
#include "register/temporary_register_hash.h"
#include "register_test_support.h"
#include "search/find_mate.h"
#include "search/find_mate_multithreading_level.h"
#include "search/node_control.h"
#include "search/proven_first_move.h"
#include "search/search_layer_hooks.h"

namespace {

using movetest::ParseMove;
using movetest::TRootBoard;

// White mates in six, not in five: a line of nine plies left has no mate.
constexpr const char* kNoMateInFive = "8/8/8/8/8/2k5/8/K6Q w";
constexpr int kLinePlies = 9;
constexpr std::int16_t kSlot = 3;

// A line of a solve for all solutions: its board nine plies down from the
// root, the thread's slot, the root move it searches, and the problem's
// hint-move queue.
class TProvenLine {
 public:
  explicit TProvenLine(const char* fen = kNoMateInFive) : m_Board(fen, kLinePlies) {
    TChessboard* b = m_Board.get();
    b->m_usRootPlies = kLinePlies + 2;
    b->m_ucSearchMode = 2;
    b->m_pProblem = &m_Problem;
    AttachSolveControl(b, &m_Problem);
    UseSearchLayerHooks(b);
    TAggregatedTemporaryChessboardRegister& reg = GetTemporaryRegister(&m_Problem);
    reg.SetSlotCount(0x4000);
    register_test::SetEntryQuota(reg, 1u << 20);
    State().m_Thread.m_shSlotId = kSlot;
    State().m_Root.m_CurrentRootMove = ParseMove("h1e4");
    m_pQueue = AcquireHintMoveQueue(m_Holder, m_Problem.m_pHintMoveQueue);
  }
  ~TProvenLine() {
    ReleaseHintMoveQueue(m_Holder);
    AttachSolveControl(m_Board.get(), nullptr);
    m_Board->m_pProblem = nullptr;
  }

  TChessboard* Board() { return m_Board.get(); }
  TChessProblem& Problem() { return m_Problem; }
  TSearchStatePlain& State() { return m_Board->m_pSearchContext->m_State.m_Plain; }
  void Publish(const char* move) { ASSERT_TRUE(PublishHintMove(*m_pQueue, ParseMove(move))); }
  bool IsStoppedForSlot() { return m_Problem.State() == TSolveState::Stop && m_Problem.Target() == kSlot; }
  std::uint8_t StoredForBoard() {
    return m_Problem.m_TemporaryRegister->Probe(kLinePlies, m_Board->m_ucSquares,
                                                TemporaryRegisterHash(m_Board->m_ucSquares));
  }

 private:
  TChessProblem m_Problem;
  TRootBoard m_Board;
  THintMoveQueuePool m_Pool;
  THintMoveQueueHolder m_Holder{m_Pool};
  THintMoveQueue* m_pQueue = nullptr;
};

TEST(IsFirstMoveOfLineProven, ComparesTheRootMoveWithThePublishedKeys) {
  struct TCase {
    const char* name;
    const char* published;  // null: nothing published
    TMove rootMove;
    bool proven;
  };
  const TCase cases[] = {
      {"nothing published", nullptr, ParseMove("h1e4"), false},
      {"the root move published", "h1e4", ParseMove("h1e4"), true},
      {"another key published", "h1d5", ParseMove("h1e4"), false},
      {"the marks of a move do not count", "h1e4",
       MakeMove(movetest::Sq("h1"), movetest::Sq("e4"), MOVE_MARK_FILTERED, 9), true},
      {"another promotion of the same pawn", "b7b8q", ParseMove("b7b8n"), false},
      {"no root move yet", "h1e4", TMove{}, false},
  };
  for (const TCase& c : cases) {
    TProvenLine line;
    if (c.published != nullptr) line.Publish(c.published);
    line.State().m_Root.m_CurrentRootMove = c.rootMove;
    EXPECT_EQ(IsFirstMoveOfLineProven(line.Board()), c.proven) << c.name;
  }
}

// A pass without a queue, a board outside a problem, and a scheduler
// level's worker, which searches under its owner's slot, never stop.
TEST(IsFirstMoveOfLineProven, OnlyThreadsThatOwnTheirSlotStopTheirLines) {
  TProvenLine line;
  line.Publish("h1e4");
  ASSERT_TRUE(IsFirstMoveOfLineProven(line.Board()));
  for (const bool sameSlot : {true, false}) {
    TChessboard worker = *line.Board();
    worker.m_pSearchContext = CloneSearchContext(line.Board()->m_pSearchContext, &worker);
    worker.m_pSearchContext->m_pParentContext = line.Board()->m_pSearchContext;
    if (!sameSlot) worker.m_pSearchContext->m_State->m_Thread.m_shSlotId = kSlot + 1;
    EXPECT_EQ(IsFirstMoveOfLineProven(&worker), !sameSlot) << sameSlot;
    FreeSearchContext(&worker);
  }
  THintMoveQueue* queue = line.Problem().m_pHintMoveQueue.exchange(nullptr);
  EXPECT_FALSE(IsFirstMoveOfLineProven(line.Board()));
  line.Problem().m_pHintMoveQueue.store(queue);
  line.Board()->m_pProblem = nullptr;
  EXPECT_FALSE(IsFirstMoveOfLineProven(line.Board()));
  line.Board()->m_pProblem = &line.Problem();
}

// The stop goes through the control block: raised from run and lowered by
// its thread; a stop already aimed at the slot or every thread, a pause and
// a request are left alone, and so is what was set after the raise.
TEST(StopLineOfProvenFirstMove, RaisesOnlyFromRunAndLowersOnlyItsOwnStop) {
  struct TCase {
    const char* name;
    TSolveState state;
    std::int16_t target;
    bool stopped;  // the line counts as stopped afterwards
    bool raised;
  };
  const TCase cases[] = {
      {"running", TSolveState::Run, TARGET_ALL_THREADS, true, true},
      {"every thread stopped", TSolveState::Stop, TARGET_ALL_THREADS, true, false},
      {"a stop aimed at the slot", TSolveState::Stop, kSlot, true, false},
      {"the whole solve paused", TSolveState::Pause, TARGET_ALL_THREADS, false, false},
      {"a request for the slot", TSolveState::Request, kSlot, false, false},
  };
  for (const TCase& c : cases) {
    TProvenLine line;
    line.Problem().ForceState(c.state, c.target);
    EXPECT_EQ(StopLineOfProvenFirstMove(line.Board()), c.stopped) << c.name;
    EXPECT_EQ(line.State().m_Thread.m_bSelfStopRequested, c.raised) << c.name;
    if (c.raised) {
      EXPECT_TRUE(line.IsStoppedForSlot()) << c.name;
      EXPECT_TRUE(IsSearchInterrupted(line.Board())) << c.name;
    } else {
      EXPECT_EQ(line.Problem().State(), c.state) << c.name;
      EXPECT_EQ(line.Problem().Target(), c.target) << c.name;
    }
    LowerOwnStop(line.Board());
    EXPECT_FALSE(line.State().m_Thread.m_bSelfStopRequested) << c.name;
    EXPECT_EQ(line.Problem().State(), c.raised ? TSolveState::Run : c.state) << c.name;
  }

  // The user's request posted while the stop was in force outlives it.
  TProvenLine line;
  ASSERT_TRUE(StopLineOfProvenFirstMove(line.Board()));
  ASSERT_TRUE(line.Problem().PostRequest(kSlot, 2, REQUEST_REORDER_NONE, REQUEST_JUMP_STAY, TMove{}));
  LowerOwnStop(line.Board());
  EXPECT_EQ(line.Problem().State(), TSolveState::Request);
}

// Another thread's own stop is waited out: it is lowered once that line has
// unwound, and only then is this line's stop raised. A thread told to leave
// meanwhile does not wait.
TEST(StopLineOfProvenFirstMove, WaitsForAnotherThreadsStop) {
  constexpr std::int16_t kOther = kSlot + 1;
  {
    TProvenLine line;
    ASSERT_EQ(line.Problem().RaiseOwnStop(kOther), TOwnStop::Raised);
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      line.Problem().LowerOwnStop(kOther);
    });
    EXPECT_TRUE(StopLineOfProvenFirstMove(line.Board()));
    other.join();
    EXPECT_TRUE(line.IsStoppedForSlot());
    EXPECT_TRUE(line.State().m_Thread.m_bSelfStopRequested);
    LowerOwnStop(line.Board());
  }
  TProvenLine line;
  ASSERT_EQ(line.Problem().RaiseOwnStop(kOther), TOwnStop::Raised);
  StorePauseByte(line.State(), 2);
  EXPECT_TRUE(StopLineOfProvenFirstMove(line.Board()));
  EXPECT_FALSE(line.State().m_Thread.m_bSelfStopRequested);
  EXPECT_EQ(line.Problem().Target(), kOther);
}

// The node at a progress point: with its line's first move published it
// stops the line and stores nothing for its position; otherwise it searches
// and gives the reference's answer.
TEST(FindMate, ANodeWhoseFirstMoveIsProvenStopsItsLineAndStoresNothing) {
  {
    TProvenLine line;
    ASSERT_FALSE(materef::WhiteMatesWithin(line.Board(), kLinePlies));
    EXPECT_EQ(FindMate(line.Board(), true), TNodeResult::NoMate);
    EXPECT_FALSE(IsSearchInterrupted(line.Board()));
    EXPECT_EQ(line.Problem().State(), TSolveState::Run);
  }
  TProvenLine line;
  line.Publish("h1d5");
  line.Publish("h1e4");
  FindMate(line.Board(), true);
  EXPECT_TRUE(line.IsStoppedForSlot());
  EXPECT_TRUE(line.State().m_Thread.m_bSelfStopRequested);
  EXPECT_TRUE(IsSearchInterrupted(line.Board())) << "its answer is never used";
  EXPECT_EQ(line.StoredForBoard(), REGISTER_UNKNOWN);
  LowerOwnStop(line.Board());
  EXPECT_EQ(line.Problem().State(), TSolveState::Run);
}

// A level whose workers' line is proven meanwhile: the workers stop their
// own lines, and the level, whose folded "no mate" would rest on those
// stops, stops its node's line too and claims nothing.
TEST(FindMateMultithreadingLevel, ALevelWhoseFirstMoveIsProvenClaimsNothing) {
  for (const bool proven : {false, true}) {
    TProvenLine line;
    if (proven) line.Publish("h1e4");
    line.State().m_Thread.m_ucWorkersPerLevel = 3;
    TMove moves[materef::kMoveRoom];
    const int n = materef::LegalMoves(line.Board(), moves);
    const TLevelAnswer answer =
        FindMateMultithreadingLevel(line.Board(), kGenericNodeKey<0, false>, static_cast<std::uint8_t>(n), moves);
    if (!proven) {
      EXPECT_EQ(answer, LevelAnswerOf(TNodeResult::NoMate));
      EXPECT_EQ(line.Problem().State(), TSolveState::Run);
      continue;
    }
    EXPECT_EQ(answer, LevelAnswerOf(TNodeResult::Doubtful));
    EXPECT_TRUE(line.IsStoppedForSlot());
    EXPECT_TRUE(IsSearchInterrupted(line.Board()));
    LowerOwnStop(line.Board());
    EXPECT_EQ(line.Problem().State(), TSolveState::Run);
  }
}

}  // namespace
