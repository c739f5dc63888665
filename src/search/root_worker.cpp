// The worker of the multithreaded root: takes root moves from the driver's
// table, analyses each on its own board and writes the outcome back. A
// worker's level counts the relaxation steps it went through; it takes a
// move only when the move's analyses so far are at least its level, and
// first relaxes up to that count, so the analyses of one move run at levels
// 0, 1, 2, ... in turn.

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

// Writes a result into the table unless another worker decided the move
// first; the busy count drops with the write.
void RecordResult(TMultithreadedRootBoard* driver, int k, TRootTableEntry value) {
  std::lock_guard lock(driver->m_csRootTable);
  if (!IsOpen(RootTableEntry(driver, static_cast<std::size_t>(k)))) return;
  SetRootTableEntry(driver, static_cast<std::size_t>(k), value);
  --driver->m_vecRootBusy[k];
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
void DecideUntakenKey(TMultithreadedRootBoard* driver, TMove key) {
  std::lock_guard lock(driver->m_csRootTable);
  const std::vector<TMove>& moves = driver->m_vecRootMoves.m_vMoves;
  for (std::size_t i = 0; i < moves.size(); ++i)
    if (MovesEqual(moves[i], key) && IsOpen(RootTableEntry(driver, i)))
      SetRootTableEntry(driver, i, TRootTableEntry::Mate);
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
    DecideUntakenKey(params->m_pDriver, key);
    PublishProvenKey(problem, key);
  }
  return false;
}

void ReportProgress(TMultithreadedRootBoard* driver, TChessboard* board) {
  ReportEngineProgress(driver, nullptr);
  StateOf(board).m_Thread.m_ullLastProgressTick = GetTickCount64();
}

}  // namespace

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
  bool foundAny = false;
  // Step 4: the single-queen-mate trial, which may end the worker.
  const bool ended = RunSingleQueenMateTrial(params, foundAny);
  // Step 5: this level's doubtful results must survive clean-ups.
  if (!ended && reg != nullptr && board->m_uiSpecialHeuristics != 0)
    PinDoubtfulSubRegister(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);

  const bool shareSetting = problem->m_Settings.m_bLetAnalyzeTheSameMoveInTwoThreads;
  bool share = shareSetting;
  int level = 0;
  while (!ended) {
    // Step 7: the first move never taken, else the least taken one at or
    // above this worker's level.
    int k = -1;
    int c = 0, b = 0;
    TMove move{};
    {
      std::lock_guard lock(driver->m_csRootTable);
      int best = 255;
      const int n = static_cast<int>(driver->m_vecRootResults.size());
      for (int i = 0; i < n; ++i) {
        const int taken = driver->m_vecRootTaken[i];
        if (taken < level || taken >= best || !IsOpen(RootTableEntry(driver, static_cast<std::size_t>(i)))) continue;
        if (!share && driver->m_vecRootBusy[i] != 0) continue;
        k = i;
        best = taken;
        if (taken == 0) break;
      }
      if (k < 0) break;
      c = driver->m_vecRootTaken[k]++;
      b = ++driver->m_vecRootBusy[k];
      move = driver->m_vecRootMoves.m_vMoves[k];
    }

    // Step 8: catch up with the move's analyses.
    bool gaveBack = false;
    while (level < c) {
      if (reg != nullptr && board->m_uiSpecialHeuristics != 0)
        RemoveDoubtful(reg, board->m_uiSpecialHeuristics, board->m_iHeuristicsKey);
      ++level;
      // TODO(special-heuristic choice): the SH_SEASNAKE wait for the other workers' analyses (MinFinishedAnalyses).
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
    if (gaveBack) continue;

    // Step 9: without heuristics the worker goes on only when that pass runs; a stop ends it.
    if (board->m_ucSearchMode == 2 && !st.m_Heuristics->m_bRunPass2) break;
    if (IsStoppedBeforeAnalysis(board)) break;

    // Step 10: what a rejected move records, and how a key is taken.
    // Without heuristics nothing is left to relax: a move still open there is
    // closed undecided, never counted as refuted.
    const bool lastPass = board->m_ucSearchMode == 2;
    const TRootTableEntry rejected = lastPass ? TRootTableEntry::Undecided : TRootTableEntry::Doubtful;
    // A proven key goes to the table and the worker's list; true when a
    // single-solution run ends the worker with it.
    const auto takeKey = [&] {
      foundAny = true;
      params->m_vecFound.Add(move);
      RecordResult(driver, k, TRootTableEntry::Mate);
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
    const TRootMoveAnalysis analysis = AnalyseRootMove<LogMoves>(board, TRootKind::Threaded, move, k, false, nullptr);
    FlushPositionBatch(board->m_pSearchContext);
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
      RecordResult(driver, k, IsOpen(entry) && lastPass ? TRootTableEntry::Undecided : entry);
      ReportProgress(driver, board);
    } else {
      RecordResult(driver, k, analysis.m_Outcome == TRootMoveOutcome::Illegal ? TRootTableEntry::NoMate : rejected);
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
  {
    std::lock_guard lock(params->m_pSignal->m_Mutex);
    params->m_bEnded = true;
  }
  params->m_pSignal->m_Ended.notify_all();
}
