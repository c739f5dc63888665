#include "search/root_move_evaluations.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>

#include "board/chess_exception.h"
#include "board/heuristics_entry_calls.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/thread_priority.h"
#include "platform/ticks.h"
#include "platform/worker_thread.h"
#include "problem/chess_problem.h"
#include "search/multithreaded_root.h"
#include "search/quicker_mate_depth.h"
#include "search/solve_counters.h"

namespace {

constexpr std::size_t kMinEvaluatorStack = 0x100000;
// Below this many plies the evaluations end before copies of the board
// would pay for themselves.
constexpr std::uint16_t kSharedEvaluationPlies = 13;
std::atomic<int> g_EvaluationThreadsForTesting{0};

// What the threads of one preparation share: the moves, the next one to
// take, and whether a stop or a failure ends the work.
struct TEvaluationWork {
  const TMove* m_pMoves = nullptr;
  int m_nCount = 0;
  bool m_bQuick = false;
  bool m_bDeep = false;
  TEvaluateRootMove m_pfnEvaluate = nullptr;
  std::vector<TRootMoveEvaluation>* m_pOut = nullptr;
  std::atomic<int> m_nNext{0};
  std::atomic<bool> m_bStopped{false};  // a stop, or another thread's failure
};

void EvaluateOne(TChessboard* board, const TEvaluationWork& work, int i) {
  TRootMoveEvaluation& result = (*work.m_pOut)[static_cast<std::size_t>(i)];
  PrepareMoveEvaluation(result.m_Evaluation, work.m_pMoves[i]);
  result.m_nAnswers = work.m_pfnEvaluate(board, result.m_Evaluation, work.m_bQuick, work.m_bDeep);
  result.m_usProbeDepth = StateOf(board).m_HeuristicLine.m_EvaluationProbes.m_usEvaluationProbeDepth;
}

// Takes moves until none is left or the work ends.
void EvaluateShare(TChessboard* board, TEvaluationWork& work) {
  for (;;) {
    if (work.m_bStopped.load()) return;
    const int i = work.m_nNext.fetch_add(1);
    if (i >= work.m_nCount) return;
    if (IsRootPreparationStopped(board)) {
      work.m_bStopped = true;
      return;
    }
    EvaluateOne(board, work, i);
  }
}

// A thread of its own on a copy of the root board with a clone of its
// search context, owned while the evaluations run.
class TEvaluator {
 public:
  TEvaluator(TChessboard* root, TEvaluationWork& work) : m_pWork(&work) {
    m_pBoard = new TChessboard(*root);
    m_pBoard->m_pSearchContext = nullptr;
    try {
      m_pBoard->m_pSearchContext = CloneSearchContext(root->m_pSearchContext, m_pBoard);
    } catch (...) {
      delete m_pBoard;
      throw;
    }
    TSearchStatePlain& st = StateOf(m_pBoard);
    if (st.m_Line.m_pRootNode == root) st.m_Line.m_pRootNode = m_pBoard;
    const TChessProblem* problem = ProblemOf(root);
    m_nPriority = problem != nullptr ? problem->m_nThreadPriority : 0;
  }
  ~TEvaluator() {
    m_Thread.Close();
    FreeSearchContext(m_pBoard);
    delete m_pBoard;
  }
  TEvaluator(const TEvaluator&) = delete;
  TEvaluator& operator=(const TEvaluator&) = delete;

  bool Start(std::size_t stack) { return m_Thread.Start(&Run, this, stack); }
  void Join() { m_Thread.Close(); }
  std::exception_ptr Failure() const { return m_pFailure; }

 private:
  static void Run(void* argument) {
    auto* self = static_cast<TEvaluator*>(argument);
    // Best effort: a thread left at the normal priority still evaluates.
    SetCurrentThreadPriority(self->m_nPriority);
    try {
      const TPositionBatch batch(self->m_pBoard->m_pSearchContext);
      EvaluateShare(self->m_pBoard, *self->m_pWork);
    } catch (...) {
      self->m_pFailure = std::current_exception();
      self->m_pWork->m_bStopped = true;
    }
  }

  TChessboard* m_pBoard = nullptr;
  TEvaluationWork* m_pWork;
  std::int32_t m_nPriority = 0;
  std::exception_ptr m_pFailure;
  TWorkerThread m_Thread;
};

// The evaluators of one preparation; whatever happens, their threads have
// ended before they go.
std::vector<std::unique_ptr<TEvaluator>> MakeEvaluators(TChessboard* root, TEvaluationWork& work, int helpers) {
  std::vector<std::unique_ptr<TEvaluator>> evaluators;
  try {
    evaluators.reserve(static_cast<std::size_t>(helpers));
    for (int i = 0; i < helpers; ++i) evaluators.push_back(std::make_unique<TEvaluator>(root, work));
  } catch (const std::bad_alloc&) {
    throw ChessException("Out of memory.");
  } catch (const std::runtime_error&) {
    throw ChessException("Out of memory.");
  }
  return evaluators;
}

}  // namespace

bool IsRootPreparationStopped(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return false;
  if (IsSolveTimeUp(control, GetTickCount64())) control->StopAll();
  return IsSolveStoppedForAllThreads(board);
}

void SetRootEvaluationThreadsForTesting(int threads) { g_EvaluationThreadsForTesting.store(std::max(threads, 0)); }

int RootEvaluationThreads(TChessboard* board) {
  TChessProblem* problem = ProblemOf(board);
  const TRootBoard* driver = problem != nullptr ? GetRootBoard(problem) : nullptr;
  if (driver != board || board->m_usPliesLeft < kSharedEvaluationPlies ||
      StateOf(board).m_Counters.m_ucCandidateFilterNesting > 1)
    return 1;
  const int forced = g_EvaluationThreadsForTesting.load();
  return std::clamp<int>(forced > 0 ? forced : static_cast<std::int16_t>(driver->m_usThreadCount), 1, MAX_ROOT_WORKERS);
}

bool EvaluateRootMoves(TChessboard* board, const TMove* moves, int count, bool quick, bool deep, int threads,
                       std::vector<TRootMoveEvaluation>& out) {
  out.assign(static_cast<std::size_t>(std::max(count, 0)), TRootMoveEvaluation{});
  TEvaluationWork work;
  work.m_pMoves = moves;
  work.m_nCount = count;
  work.m_bQuick = quick;
  work.m_bDeep = deep;
  work.m_pfnEvaluate = HeuristicsRootEntryOf(board).EvaluateRootMove;
  work.m_pOut = &out;
  const int helpers = std::clamp(threads, 1, std::max(count, 1)) - 1;
  std::vector<std::unique_ptr<TEvaluator>> evaluators = MakeEvaluators(board, work, helpers);
  const std::size_t stack =
      std::max<std::size_t>(static_cast<std::size_t>(board->m_usRootPlies) * 2048, kMinEvaluatorStack);
  // A thread that does not start leaves its share to the others.
  for (auto& evaluator : evaluators) evaluator->Start(stack);
  std::exception_ptr failure;
  try {
    EvaluateShare(board, work);
  } catch (...) {
    failure = std::current_exception();
    work.m_bStopped = true;
  }
  for (auto& evaluator : evaluators) {
    evaluator->Join();
    if (failure == nullptr) failure = evaluator->Failure();
  }
  if (failure != nullptr) std::rethrow_exception(failure);
  if (work.m_bStopped.load()) return false;
  // The probe depth the last move's evaluation leaves, as on one thread.
  if (count > 0) BoundEvaluationProbes(StateOf(board).m_HeuristicLine.m_EvaluationProbes, out.back().m_usProbeDepth);
  return true;
}
