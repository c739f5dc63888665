// The worker of the multithreaded root: takes root moves from the driver's
// table, analyses each on its own board and writes the outcome back. A
// worker's level counts the relaxation steps it went through; it takes a
// move only when the move's analyses so far are at least its level, and
// first relaxes up to that count, so the analyses of one move run at levels
// 0, 1, 2, ... in turn.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "board/global_register_probe.h"
#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/move_text.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "board/special_heuristic_bits.h"
#include "platform/thread_priority.h"
#include "platform/ticks.h"
#include "problem/solve_bookkeeping.h"
#include "register/register_cleanup.h"
#include "search/candidate_checks.h"
#include "search/find_mate.h"
#include "search/find_mate_internals.h"
#include "search/find_mate_thread_params.h"
#include "search/multithreaded_root.h"
#include "search/node_control.h"
#include "search/proven_first_move.h"
#include "search/relaxation.h"
#include "search/root_move_analysis.h"
#include "search/root_results.h"
#include "search/single_queen_mate_search.h"
#include "search/solve_counters.h"
#include "search/solve_problem_root.h"

namespace {

constexpr int kAllThreadsRequestWaitMs = 500;

// A manual-control request aimed at this worker that reached the root: its
// lines are gone, so it is acknowledged by putting back the state it saved.
void AcknowledgeManualRequest(TSolveControl* control, std::int16_t slot) {
  TManualRequest request;
  control->TakeRequest(slot, std::numeric_limits<std::uint16_t>::max(), request);
}

// Before an analysis: pauses are waited out (100 ms steps), a manual
// request is acknowledged; true when a stop aimed at this worker ends it.
bool IsStoppedBeforeAnalysis(TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  if (control == nullptr) return false;
  const std::int16_t slot = StateOf(board).m_Thread.m_shSlotId;
  for (;;) {
    if (control->State() == TSolveState::Request && control->IsAimedAt(slot)) {
      // A request to every thread is left a while to the lines that can
      // serve it before this worker, between moves, withdraws it.
      if (control->Target() == TARGET_ALL_THREADS)
        std::this_thread::sleep_for(std::chrono::milliseconds(kAllThreadsRequestWaitMs));
      AcknowledgeManualRequest(control, slot);
      continue;
    }
    const TControlVerdict verdict = PollSolveControl(board, NODE_PAUSE_STEP_MS);
    if (verdict == TControlVerdict::Stop) return true;
    if (verdict == TControlVerdict::GoOn) return false;
  }
}

// No move of the table is open; the caller holds m_csRootTable.
bool IsTableDecided(const TMultithreadedRootBoard* driver) {
  return std::none_of(driver->m_vecRootResults.begin(), driver->m_vecRootResults.end(),
                      [](std::uint8_t entry) { return IsOpen(static_cast<TRootTableEntry>(entry)); });
}

// The worker's write decided the last open move: the driver stops the
// workers still on it at once, not at its next poll.
void WakeDriverOnceDecided(const TFindMateRootThreadParams* params, bool decided) {
  if (decided && params->m_pSignal != nullptr) params->m_pSignal->Wake();
}

// Writes a result into the table unless another worker decided the move
// first; the busy count of a worker that holds the move drops with the
// write. False when the move was decided before; the entry it holds is
// left in before.
bool RecordResult(TFindMateRootThreadParams* params, int k, TRootTableEntry value, bool holder = true,
                  TRootTableEntry* before = nullptr) {
  TMultithreadedRootBoard* driver = params->m_pDriver;
  bool decided = false;
  {
    std::lock_guard lock(driver->m_csRootTable);
    const auto i = static_cast<std::size_t>(k);
    if (!IsOpen(RootTableEntry(driver, i))) {
      if (before != nullptr) *before = RootTableEntry(driver, i);
      return false;
    }
    SetRootTableEntry(driver, i, value);
    if (holder) --driver->m_vecRootBusy[k];
    decided = !IsOpen(value) && IsTableDecided(driver);
  }
  WakeDriverOnceDecided(params, decided);
  return true;
}

// A held move is worth a helper once its analysis has run this long: the
// short ones end before a helper's analysis would pay for its start.
constexpr std::uint64_t kHelpAfterMs = 40;
std::atomic<std::uint64_t> g_HelpAfterMs{kHelpAfterMs};
constexpr int kHelpPollMs = 1;
constexpr int kNoMoveHeld = -1;
constexpr int kHeldMovesYoung = -2;

// A move to help on, for a worker that found nothing to take: an open move
// that another worker has held for a while, the one with the fewest workers
// on it (the earliest of those). kNoMoveHeld when no open move is held,
// kHeldMovesYoung when every held one started just now; else the helper's
// rank, its count of workers on the move before it, is left in rank.
int TakeMoveToHelp(TMultithreadedRootBoard* driver, std::uint8_t& rank) {
  const std::uint64_t now = GetTickCount64();
  const std::uint64_t after = g_HelpAfterMs.load(std::memory_order_relaxed);
  std::lock_guard lock(driver->m_csRootTable);
  int k = kNoMoveHeld;
  int fewest = 256;
  const int n = static_cast<int>(driver->m_vecRootResults.size());
  for (int i = 0; i < n; ++i) {
    if (driver->m_vecRootBusy[i] == 0 || !IsOpen(RootTableEntry(driver, static_cast<std::size_t>(i)))) continue;
    if (now - driver->m_vecRootHeldSince[i] < after) {
      if (k == kNoMoveHeld) k = kHeldMovesYoung;
      continue;
    }
    const int workers = driver->m_vecRootBusy[i] + driver->m_vecRootHelpers[i];
    if (workers >= fewest) continue;
    k = i;
    fewest = workers;
  }
  if (k < 0) return k;
  rank = static_cast<std::uint8_t>(fewest);
  ++driver->m_vecRootHelpers[k];
  return k;
}

// The worker's line searches move k of the table from now on: once the
// move is closed (now or later, by any worker) the line finds itself
// answered and stops.
void EnterLineOnMove(TMultithreadedRootBoard* driver, std::uint8_t worker, TSearchStatePlain& st, int k) {
  std::lock_guard lock(driver->m_csRootTable);
  st.m_Thread.m_ucRootMoveSlot = static_cast<std::uint8_t>(k + 1);
  MarkRootMoveAnswered(st, !IsOpen(RootTableEntry(driver, static_cast<std::size_t>(k))));
  driver->m_apLinesOnMoves[worker] = &st;
}

// The line left its move: no later close of the move reaches it.
void LeaveLineOnMove(TMultithreadedRootBoard* driver, std::uint8_t worker, TSearchStatePlain& st) {
  std::lock_guard lock(driver->m_csRootTable);
  driver->m_apLinesOnMoves[worker] = nullptr;
  st.m_Thread.m_ucRootMoveSlot = 0;
  MarkRootMoveAnswered(st, false);
}

void LeaveMoveHelped(TMultithreadedRootBoard* driver, int k) {
  std::lock_guard lock(driver->m_csRootTable);
  --driver->m_vecRootHelpers[k];
}

// The processor time of the worker's analysis so far: its own thread's and
// that of the level workers that searched for it.
std::uint64_t AnalysisCpuMicroseconds(const TSearchContext* context) {
  return ThreadCpuMicroseconds() + context->m_ullLevelWorkerCpuUs.load(std::memory_order_relaxed);
}

std::uint64_t AnalysisPositions(const TSearchContext* context) {
  return context->m_State->m_Counters.m_ullOwnPositionCount +
         context->m_ullLevelWorkerPositions.load(std::memory_order_relaxed);
}

// The developer trace's span of one analysis, when the trace is on.
void TraceAnalysis(TChessProblem* problem, const TChessboard* board, const TRootAnalysisSpan& span) {
  TRootTrace& trace = problem->m_RootTrace;
  if (!trace.m_bOn.load(std::memory_order_relaxed)) return;
  TRootAnalysisSpan ended = span;
  ended.m_ullEndUs = RootTraceNowUs();
  ended.m_ullCpuUs = AnalysisCpuMicroseconds(board->m_pSearchContext) - span.m_ullCpuUs;
  std::lock_guard lock(trace.m_Mutex);
  trace.m_vAnalyses.push_back(ended);
}

// An analysis cut short by a stop or a request is never recorded: the move
// goes back to the table. It keeps its count of analyses started, so that a
// request to skip it lets the moves analysed less often go first.
void GiveBack(TMultithreadedRootBoard* driver, int k) {
  std::lock_guard lock(driver->m_csRootTable);
  if (!IsOpen(RootTableEntry(driver, static_cast<std::size_t>(k)))) return;
  --driver->m_vecRootBusy[k];
}

// A key the worker's single-queen-mate trial proved without taking it from
// the table: decided there, so that no worker takes it.
void DecideUntakenKey(TFindMateRootThreadParams* params, TMove key) {
  TMultithreadedRootBoard* driver = params->m_pDriver;
  bool decided = false;
  {
    std::lock_guard lock(driver->m_csRootTable);
    const std::vector<TMove>& moves = driver->m_vecRootMoves.m_vMoves;
    for (std::size_t i = 0; i < moves.size(); ++i)
      if (MovesEqual(moves[i], key) && IsOpen(RootTableEntry(driver, i)))
        SetRootTableEntry(driver, i, TRootTableEntry::Mate);
    decided = IsTableDecided(driver);
  }
  WakeDriverOnceDecided(params, decided);
}

// Step 4: the single-queen-mate trial on the worker's share of the root
// moves. Its keys end the worker in a first-solution run. In an
// all-solutions run they are decided in the table and published, and the
// worker goes on with the other moves under the heuristic, as the serial
// root goes on with its passes; ending there would leave every other move
// of the solve undecided. True when the worker ends.
bool RunSingleQueenMateTrial(TFindMateRootThreadParams* params, bool& foundAny) {
  TChessboard* board = params->m_pBoard;
  TChessProblem* problem = ProblemOf(board);
  const std::size_t known = params->m_vecFound.Size();
  if (!TrySingleQueenMateSolutions(board, &params->m_vecFound, TRootKind::Threaded)) return false;
  foundAny = true;
  if (IsFirstSolutionMode(problem)) {
    params->m_nResult = ROOT_WORKER_FOUND;
    return true;
  }
  for (std::size_t i = known; i < params->m_vecFound.Size(); ++i) {
    const TMove key = params->m_vecFound.m_vMoves[i];
    DecideUntakenKey(params, key);
    PublishProvenKey(problem, key);
  }
  return false;
}

void ReportProgress(TMultithreadedRootBoard* driver, TChessboard* board) {
  ReportEngineProgress(driver, nullptr);
  StateOf(board).m_Thread.m_ullLastProgressTick = GetTickCount64();
}

// Exact workers run beside the heuristics only where the position chose
// them, more than one worker runs, and the pass without heuristics is on.
bool ExactWorkersBesideChoice(const TMultithreadedRootBoard* driver, const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr && problem->m_bHeuristicsChosenByPosition && driver->m_usThreadCount > 1 &&
         board->m_uiSpecialHeuristics != 0 && StateOf(board).m_Heuristics->m_bRunPass2;
}

// Beside the choice a quarter of the workers (at least one) search under
// its heuristics: on the moremovers that finds the keys the heuristics hold
// about as soon as half of them do, and costs the exact search less.
int WorkersWithHeuristics(int threads) { return std::max(1, threads / 4); }

// A worker's search without heuristics starts from the board the last
// relaxation step leaves: one-colour play goes with the word, or its
// results, final here, would be those of a game where Black may pass.
void SearchWithoutHeuristics(TChessboard* board) {
  ClearHeuristicsForExactSearch(board);
  board->m_ucSearchMode = 2;
}

// An exact worker's hold on a move lasts for its analysis and the record
// of its result, so that no second exact worker starts on it meanwhile.
class TExactHold {
 public:
  TExactHold(TMultithreadedRootBoard* driver, int k) : m_pDriver(driver), m_nMove(k) {}
  TExactHold(const TExactHold&) = delete;
  TExactHold& operator=(const TExactHold&) = delete;
  ~TExactHold() {
    if (m_nMove < 0) return;
    std::lock_guard lock(m_pDriver->m_csRootTable);
    --m_pDriver->m_vecRootExactBusy[m_nMove];
  }

 private:
  TMultithreadedRootBoard* m_pDriver;
  int m_nMove;
};

constexpr int kAnalysesWaitStepMs = 10;

bool IsAnyOtherWorkerRunning(const TFindMateRootThreadParams* self) {
  for (const TRootWorker* entry : self->m_pDriver->m_vecWorkers) {
    const auto* worker = static_cast<const TFindMateRootThreadParams*>(entry);
    if (worker != self && !worker->m_bEnded.load()) return true;
  }
  return false;
}

}  // namespace

bool WaitForFinishedAnalyses(TFindMateRootThreadParams* params) {
  TChessboard* board = params->m_pBoard;
  TChessProblem* problem = ProblemOf(board);
  TSolveControl* control = SolveControlOf(board);
  const std::int16_t slot = StateOf(board).m_Thread.m_shSlotId;
  for (;;) {
    if (control != nullptr) {
      if (IsSolveTimeUp(control, GetTickCount64())) return false;
      const TSolveState state = control->StateFor(slot);
      if (state == TSolveState::Stop || state == TSolveState::Request) {
        const TSolveState confirmed = control->ConfirmedStateFor(slot);
        if (confirmed == TSolveState::Stop) return false;
        // A request for lines above the root's: the worker takes it before its next analysis.
        if (confirmed == TSolveState::Request && board->m_usPliesLeft < control->RequestPlies()) return true;
      }
    }
    if (problem->m_bFirstSolutionFound.load() || MinFinishedAnalyses(params->m_pDriver) != 0 ||
        !IsAnyOtherWorkerRunning(params))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kAnalysesWaitStepMs));
  }
}

void SetRootHelpDelayForTesting(std::int64_t ms) {
  g_HelpAfterMs.store(ms < 0 ? kHelpAfterMs : static_cast<std::uint64_t>(ms));
}

template <bool LogMoves>
void FindMateRootWorker(TFindMateRootThreadParams* params) {
  TChessboard* board = params->m_pBoard;
  TMultithreadedRootBoard* driver = params->m_pDriver;
  TChessProblem* problem = ProblemOf(board);
  TSearchStatePlain& st = StateOf(board);
  TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem);
  TRelaxation relaxation(board);

  // Step 1: the worker's root node, its result and its global-register flag.
  if (board->m_usPliesLeft == board->m_usRootPlies) st.m_Line.m_pRootNode = board;
  params->m_nResult = ROOT_WORKER_RUNNING;
  MarkGlobalRegisterProbe(board, true);
  // Step 3: whether the worker starts under the sea snake (the wait of step 8).
  const bool seaSnakeAtStart = (board->m_uiSpecialHeuristics & SH_SEASNAKE) != 0;
  bool foundAny = false;
  // Step 4: the single-queen-mate trial, which may end the worker.
  const bool ended = RunSingleQueenMateTrial(params, foundAny);
  // Step 5: this level's doubtful results must survive clean-ups.
  if (!ended && reg != nullptr && board->m_uiSpecialHeuristics != 0)
    PinDoubtfulSubRegister(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);

  // Beside heuristics the position chose, most workers search without them
  // from the start, in the order of the root moves, as if the others were
  // not there: where the choice excludes the key's line the exact search
  // still finds it on its share of the threads, and where the choice holds
  // the key the others find it sooner. Each group counts only its own
  // analyses of a move.
  const bool besideChoice = ExactWorkersBesideChoice(driver, board);
  const bool exactBeside = besideChoice && params->m_ucIndex >= WorkersWithHeuristics(driver->m_usThreadCount);
  if (exactBeside) SearchWithoutHeuristics(board);

  const bool shareSetting = problem->m_Settings.m_bLetAnalyzeTheSameMoveInTwoThreads;
  bool share = shareSetting;
  // Nothing is left to relax: a second analysis of a held move would be the
  // same search again, so the worker helps on it instead.
  bool exhausted = exactBeside;
  const auto searchesExactly = [&] {
    return exhausted || (board->m_ucSearchMode == 2 && problem->m_bFirstSolutionFound.load());
  };
  // The lines of a move stop once another worker on it answered: only when
  // the table is the problem's own, which the nodes read.
  const bool slotsRead = GetRootBoard(problem) == driver;
  int level = 0;
  while (!ended) {
    // Step 7: the first move never taken, else the least taken one at or
    // above this worker's level.
    int k = -1;
    int c = 0, b = 0;
    TMove move{};
    std::uint8_t rank = 0;
    const bool exact = searchesExactly();
    if (exact) share = false;
    {
      std::lock_guard lock(driver->m_csRootTable);
      int best = 255;
      const int n = static_cast<int>(driver->m_vecRootResults.size());
      for (int j = 0; exactBeside && j < n; ++j) {
        const int i = driver->m_vecRootExactOrder[static_cast<std::size_t>(j)];
        if (!IsOpen(RootTableEntry(driver, static_cast<std::size_t>(i))) || driver->m_vecRootExactBusy[i] != 0)
          continue;
        k = i;
        break;
      }
      for (int i = 0; !exactBeside && i < n; ++i) {
        const int taken = driver->m_vecRootTaken[i] - driver->m_vecRootExactTaken[i];
        if (taken < level || taken >= best || !IsOpen(RootTableEntry(driver, static_cast<std::size_t>(i)))) continue;
        if (!share && driver->m_vecRootBusy[i] != driver->m_vecRootExactBusy[i]) continue;
        k = i;
        best = taken;
        if (taken == 0) break;
      }
      if (k >= 0) {
        if (driver->m_vecRootBusy[k] == 0) driver->m_vecRootHeldSince[k] = GetTickCount64();
        c = driver->m_vecRootTaken[k]++ - driver->m_vecRootExactTaken[k];
        b = ++driver->m_vecRootBusy[k] - driver->m_vecRootExactBusy[k];
        if (exactBeside) {
          ++driver->m_vecRootExactTaken[k];
          ++driver->m_vecRootExactBusy[k];
        }
        move = driver->m_vecRootMoves.m_vMoves[k];
      }
    }
    const TExactHold hold(driver, exactBeside ? k : -1);
    // Nothing to take: a worker without heuristics helps on a held move
    // rather than end while the last moves run on one thread each.
    const bool helping = k < 0;
    if (helping) {
      // Every open move is held: beside exact workers a worker with
      // heuristics goes on without them and helps, rather than end.
      if (besideChoice && !exact) {
        SearchWithoutHeuristics(board);
        exhausted = true;
        continue;
      }
      if (!exact || !shareSetting || board->m_ucSearchMode != 2 || !st.m_Heuristics->m_bRunPass2) break;
      k = TakeMoveToHelp(driver, rank);
      if (k == kHeldMovesYoung) {
        // Soon worth helping, unless the table fills or the solve stops meanwhile.
        if (IsStoppedBeforeAnalysis(board)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kHelpPollMs));
        continue;
      }
      if (k < 0) break;
      std::lock_guard lock(driver->m_csRootTable);
      move = driver->m_vecRootMoves.m_vMoves[k];
    }

    // Step 8: catch up with the move's analyses (an exact worker beside
    // the choice has no levels to go through).
    bool gaveBack = false;
    bool stopped = false;
    while (!exactBeside && level < c) {
      if (reg != nullptr && board->m_uiSpecialHeuristics != 0)
        RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
      ++level;
      if (seaSnakeAtStart && st.m_Heuristics->m_bLetRelaxHeuristics && !WaitForFinishedAnalyses(params)) {
        GiveBack(driver, k);
        stopped = true;
        break;
      }
      if (problem->m_bFirstSolutionFound.load()) continue;
      const TRelaxStep step = relaxation.TryRelax();
      if (step != TRelaxStep::Nothing) {
        if (step == TRelaxStep::RelaxedByTime)
          InsertPairLocked(problem, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
        board->m_ucSearchMode = 1;
        if (reg != nullptr) PinDoubtfulSubRegister(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
        continue;
      }
      // Nothing left to relax: the worker goes on without heuristics.
      board->m_ucSearchMode = 2;
      exhausted = true;
      if (b > 1) {
        // Another worker holds the move: give it back and take one nobody analyses.
        std::lock_guard lock(driver->m_csRootTable);
        --driver->m_vecRootTaken[k];
        --driver->m_vecRootBusy[k];
        share = false;
        gaveBack = true;
        break;
      }
    }
    if (stopped) break;
    if (gaveBack) continue;

    // Step 9: without heuristics the worker goes on only when that pass runs; a stop ends it.
    if (board->m_ucSearchMode == 2 && !st.m_Heuristics->m_bRunPass2) break;
    if (IsStoppedBeforeAnalysis(board)) {
      if (helping) LeaveMoveHelped(driver, k);
      break;
    }

    // Step 10: what a rejected move records, and how a key is taken.
    // Without heuristics nothing is left to relax: a move still open there is
    // closed undecided, never counted as refuted.
    const bool lastPass = board->m_ucSearchMode == 2;
    const TRootTableEntry rejected = lastPass ? TRootTableEntry::Undecided : TRootTableEntry::Doubtful;
    // A proven key goes to the table and the worker's list; true when a
    // single-solution run ends the worker with it.
    bool keyTaken = false;
    const auto takeKey = [&] {
      // Another worker on the move took the key first and reports it.
      TRootTableEntry before = TRootTableEntry::Open;
      if (!RecordResult(params, k, TRootTableEntry::Mate, !helping, &before) && before == TRootTableEntry::Mate)
        return false;
      keyTaken = true;
      foundAny = true;
      params->m_vecFound.Add(move);
      RecordSolvedMoveBoard(problem, board);
      if (IsFirstSolutionMode(problem)) {
        params->m_nResult = ROOT_WORKER_FOUND;
        return true;
      }
      if (problem->m_bStopRelaxOnFirstSolution) SetFirstSolutionFound(problem);
      // Decided in the table first: the workers still on the move stop
      // their lines and find it decided.
      PublishProvenKey(problem, move);
      ReportFoundMove(problem, board, move);
      return false;
    };
    // Step 11: the analysis and its record.
    TRootAnalysisSpan span;
    span.m_Move = move;
    span.m_ucWorker = params->m_ucIndex;
    span.m_bHelper = helping;
    span.m_ullStartUs = RootTraceNowUs();
    // The processor time so far; the trace keeps the difference.
    if (problem->m_RootTrace.m_bOn.load(std::memory_order_relaxed))
      span.m_ullCpuUs = AnalysisCpuMicroseconds(board->m_pSearchContext);
    span.m_bExact = board->m_ucSearchMode == 2;
    const std::uint64_t positionsBefore = AnalysisPositions(board->m_pSearchContext);
    if (slotsRead) EnterLineOnMove(driver, params->m_ucIndex, st, k);
    st.m_Thread.m_ucHelperRank = rank;
    const TRootMoveAnalysis analysis = AnalyseRootMove<LogMoves>(board, TRootKind::Threaded, move, k, false, nullptr);
    if (slotsRead) LeaveLineOnMove(driver, params->m_ucIndex, st);
    st.m_Thread.m_ucHelperRank = 0;
    span.m_ullPositions = AnalysisPositions(board->m_pSearchContext) - positionsBefore;
    FlushPositionBatch(board->m_pSearchContext);
    if (helping) {
      LeaveMoveHelped(driver, k);
      // A helper's answer counts only when its search ended with a verdict:
      // what it left open, the worker that holds the move answers.
      const bool key = analysis.m_Outcome == TRootMoveOutcome::Key;
      const bool verdict = analysis.m_Outcome == TRootMoveOutcome::Searched && IsVerdict(analysis.m_Result);
      const bool ends = key && takeKey();
      span.m_bDecided = key ? keyTaken : verdict && RecordResult(params, k, RootTableEntryOf(analysis.m_Result), false);
      TraceAnalysis(problem, board, span);
      if (ends) break;
      if (analysis.m_Outcome == TRootMoveOutcome::Interrupted) {
        LowerOwnStop(board);
        if (IsStoppedBeforeAnalysis(board)) break;
      } else if (span.m_bDecided) {
        ReportProgress(driver, board);
        UpdateProgressPercent(problem);
      }
      continue;
    }
    span.m_bDecided = analysis.m_Outcome != TRootMoveOutcome::Interrupted;
    TraceAnalysis(problem, board, span);
    if (analysis.m_Outcome == TRootMoveOutcome::Interrupted) {
      GiveBack(driver, k);
      // A line that stopped itself left the move to the worker that proved
      // it: this worker lowers its own stop and goes on with the next move.
      LowerOwnStop(board);
      if (IsStoppedBeforeAnalysis(board)) break;
      continue;
    }
    if (analysis.m_Outcome == TRootMoveOutcome::Key) {
      if (takeKey()) break;
      ReportProgress(driver, board);
    } else if (analysis.m_Outcome == TRootMoveOutcome::Searched) {
      const TRootTableEntry entry = RootTableEntryOf(analysis.m_Result);
      RecordResult(params, k, IsOpen(entry) && lastPass ? TRootTableEntry::Undecided : entry);
      ReportProgress(driver, board);
    } else {
      RecordResult(params, k, analysis.m_Outcome == TRootMoveOutcome::Illegal ? TRootTableEntry::NoMate : rejected);
    }
    UpdateProgressPercent(problem);
    share = shareSetting;
  }

  // Step 12: the worker's result; its own moves-log file closes.
  if (params->m_nResult.load() != ROOT_WORKER_FOUND)
    params->m_nResult = foundAny ? ROOT_WORKER_FOUND : ROOT_WORKER_NONE;
  if constexpr (LogMoves) {
    if (st.m_MovesLog.m_pMovesLogFile != nullptr && !st.m_MovesLog.m_usSharedLogFile)
      std::fclose(st.m_MovesLog.m_pMovesLogFile);
    st.m_MovesLog.m_pMovesLogFile = nullptr;
  }
}

template void FindMateRootWorker<false>(TFindMateRootThreadParams*);
template void FindMateRootWorker<true>(TFindMateRootThreadParams*);

void FindMateRootThreadProc(void* argument) {
  auto* params = static_cast<TFindMateRootThreadParams*>(argument);
  TChessboard* board = params->m_pBoard;
  // Best effort: a thread left at the normal priority still solves.
  SetCurrentThreadPriority(params->m_nPriority);
  try {
    // Handed over as the worker ends, before the driver learns that it is done.
    const TPositionBatch batch(board->m_pSearchContext);
    if (params->m_bLogMoves)
      FindMateRootWorker<true>(params);
    else
      FindMateRootWorker<false>(params);
  } catch (...) {
    params->m_pException = std::current_exception();
    params->m_nResult = ROOT_WORKER_NONE;
  }
  TSearchState& state = board->m_pSearchContext->m_State;
  ResetPerPlyArrays(state);
  {
    std::lock_guard lock(g_RootWorkersDoneLock);
    ++ProblemOf(board)->m_nRootWorkersDone;
  }
  LowerOwnStop(board);
  params->m_bEnded = true;
  params->m_pSignal->Wake();
}
