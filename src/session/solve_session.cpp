#include "session/solve_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <thread>

#include "board/board_geometry.h"
#include "board/chess_exception.h"
#include "board/global_register_registry.h"
#include "board/heuristics_key.h"
#include "board/make_white_move.h"
#include "board/men_on_board.h"
#include "board/move_text.h"
#include "board/reachable_material.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/memory_status.h"
#include "platform/ticks.h"
#include "problem/heuristic_snapshot.h"
#include "problem/position_legality.h"
#include "problem/problem_services.h"
#include "problem/run_options.h"
#include "problem/safe_mode_rule.h"
#include "problem/solve_bookkeeping.h"
#include "problem/solve_overrides.h"
#include "problem/solve_pass.h"
#include "problem/sort_indication_text.h"
#include "problem/variant_line_match.h"
#include "register/register_cleanup.h"
#include "register/register_log_directory.h"
#include "register/solve_result_records.h"
#include "register/solved_positions_store.h"
#include "search/find_mate_root.h"
#include "search/multithreaded_root.h"
#include "search/progress_line.h"
#include "search/solve_problem_root.h"
#include "session/auto_save.h"
#include "session/precalc_quota.h"
#include "session/solve_start.h"
#include "tablebase/root_move_filter.h"

namespace {

constexpr int MAX_GLOBAL_REGISTER_MEN = 7;
constexpr std::uint16_t STORE_MIN_PLIES = 12;
constexpr std::uint64_t PROGRESS_LINE_MS = 1000;
constexpr std::uint64_t PAUSED_PAST_DEADLINE_POLL_MS = 20;

// The host of a solve with a window: the solve's stopwatch stands while a
// question waits for the user, whose thinking time is no solving time.
class TTimedHost final : public IEngineHost {
 public:
  TTimedHost(IEngineHost& host, TSolveStopwatch& watch) : m_Host(host), m_Watch(watch) {}

  void ShowMessage(const std::string& caption, const std::string& text, TMessageIcon icon) override {
    m_Host.ShowMessage(caption, text, icon);
  }
  THostAnswer AskQuestion(const std::string& caption, const std::string& text, THostQuestion buttons,
                          TMessageIcon icon) override {
    struct THeld {
      TSolveStopwatch& watch;
      explicit THeld(TSolveStopwatch& w) : watch(w) { watch.Hold(); }
      ~THeld() { watch.Release(); }
    } held(m_Watch);
    return m_Host.AskQuestion(caption, text, buttons, icon);
  }
  void ReportProgress(TProgressSource* board, const TProgressSource* threadKey) override {
    m_Host.ReportProgress(board, threadKey);
  }
  void SetStatusText(const std::string& text) override { m_Host.SetStatusText(text); }
  void RepaintNow() override { m_Host.RepaintNow(); }
  bool IsCtrlDown() override { return m_Host.IsCtrlDown(); }
  bool IsShiftDown() override { return m_Host.IsShiftDown(); }
  void PumpMessages() override { m_Host.PumpMessages(); }

 private:
  IEngineHost& m_Host;
  TSolveStopwatch& m_Watch;
};

// What SolveSession sets for the length of the call or of a pass and puts
// back however it is left.
class TSessionFields {
 public:
  TSessionFields(TChessProblem* problem, std::uint32_t requiredHeuristics, const TSolveTablebase& tablebase)
      : m_pProblem(problem),
        m_uiRequired(problem->m_nRequiredHeuristics),
        m_ucRunning(problem->m_bSessionRunning.load()),
        m_pRootMoveFilter(problem->m_pRootMoveFilter),
        m_TablebaseFilter(tablebase) {
    problem->m_nRequiredHeuristics = requiredHeuristics;
    problem->m_bSessionRunning.store(1);
    problem->m_pRootMoveFilter = tablebase.m_pService != nullptr ? &m_TablebaseFilter : nullptr;
  }
  TSessionFields(const TSessionFields&) = delete;
  TSessionFields& operator=(const TSessionFields&) = delete;
  ~TSessionFields() {
    EndPass();
    m_pProblem->m_nRequiredHeuristics = m_uiRequired;
    m_pProblem->m_bSessionRunning.store(m_ucRunning);
    m_pProblem->m_pRootMoveFilter = m_pRootMoveFilter;
  }

  void BeginPass() {
    if (m_bInPass) return;
    m_ucIdle = m_pProblem->m_bFinished.load();
    m_pProblem->m_bFinished.store(0);
    m_bInPass = true;
  }
  void EndPass() {
    if (m_bInPass) m_pProblem->m_bFinished.store(m_ucIdle);
    m_bInPass = false;
    ReleaseHintMoveQueue(m_QueueHolder);
  }
  // A hint-move queue for the pass; false when all are lent.
  bool TakeHintMoveQueue() {
    if (m_pProblem->m_pHintMoveQueue.load() != nullptr) return true;
    return AcquireHintMoveQueue(m_QueueHolder, m_pProblem->m_pHintMoveQueue) != nullptr;
  }

 private:
  TChessProblem* m_pProblem;
  std::uint32_t m_uiRequired;
  std::uint8_t m_ucRunning;
  const TRootMoveFilterSource* m_pRootMoveFilter;
  TTablebaseRootMoveFilter m_TablebaseFilter;
  std::uint8_t m_ucIdle = 1;
  bool m_bInPass = false;
  THintMoveQueueHolder m_QueueHolder{SharedHintMoveQueues()};
};

const TSolveOverrides* OverridesOf(const TChessProblem* problem) { return problem->m_pPassSettings; }

// Step 5.8: the scheduler's depth levels, from the overrides or the start
// board; none turns the custom scheduler off.
void ChooseSchedulerLevels(TChessProblem* problem, const TChessboard* start) {
  const TSolveOverrides* overrides = OverridesOf(problem);
  std::int16_t levels;
  if (overrides != nullptr && overrides->m_cSchedulerLevels >= 0) {
    levels = overrides->m_cSchedulerLevels;
  } else {
    levels = SchedulerDepthLimit(start, static_cast<std::int16_t>(problem->m_Settings.m_nSchedulerLevels + 1));
    if (problem->m_shSchedulerLevelsOption >= 0)
      levels = SchedulerDepthLimit(start, problem->m_shSchedulerLevelsOption);
  }
  problem->m_nSchedulerLevels = static_cast<std::uint8_t>(std::max<std::int16_t>(levels, 0));
  if (problem->m_nSchedulerLevels == 0) problem->m_bCustomScheduler = 0;
}

// Step 5.11: the hint moves of the pass.
void FillHintMoves(TChessProblem* problem, bool usableMainVariant) {
  if (!problem->m_SearchSortIndications) problem->m_SearchSortIndications = std::make_unique<TSortIndications>();
  TSortIndications& hints = *problem->m_SearchSortIndications;
  const std::uint8_t mode = problem->m_nMainVariantAsSortIndications;
  if (mode == 0 || (mode == 1 && !usableMainVariant)) {
    AssignSortIndications(hints, problem->m_SortIndications);
    return;
  }
  hints = TSortIndications{};
  if (mode == 1) {
    AddSortIndicationsFromVariant(hints, *GetMainVariant(problem));
  } else {
    for (const auto& [name, variant] : problem->m_mapVariants) AddSortIndicationsFromVariant(hints, variant);
  }
  for (const auto& [number, indications] : problem->m_SortIndications.m_mapByMoveNumber)
    for (const TSortIndication& indication : indications) AddSortIndication(hints, indication);
}

// Step 5.13: a result from the solved-positions store; false when it has
// none for these plies.
bool TakeStoredResult(TChessProblem* problem, std::uint16_t plies, TMoveList& result, TStoredAnswer* answer) {
  TChessboardRegister<bool>& store = SolvedPositionsOf(problem);
  if (HasSolutionFor(store, plies)) {
    const TSolvedProblemSummary summary = GetSolvedProblemInfo(store);
    if (answer != nullptr)
      *answer = {summary.m_Info.m_uiAllDate, summary.m_Info.m_uiAllTime, summary.m_Info.m_uiAllVersion,
                 summary.m_Info.m_uiAllElapsedMs};
    for (const TMove& move : summary.m_vKeyMoves) result.Add(move);
    return true;
  }
  if (GetSolvedState(store, plies)) {
    const TSolvedProblemSummary summary = GetSolvedProblemInfo(store);
    if (answer != nullptr)
      *answer = {summary.m_Info.m_uiFirstDate, summary.m_Info.m_uiFirstTime, summary.m_Info.m_uiFirstVersion,
                 summary.m_Info.m_uiFirstElapsedMs};
    if (summary.m_Info.m_uiHasKeyMove != 0) result.Add(summary.m_Info.m_KeyMove);
    return true;
  }
  return false;
}

// The overrides the root reads of a brute-force phase, applied to the start
// board before the driver runs.
void ApplyRunOverrides(TChessProblem* problem, TChessboard* start) {
  const TSolveOverrides* overrides = OverridesOf(problem);
  if (overrides == nullptr) return;
  if (overrides->m_shShortMateDepth > 0)
    problem->m_shQuickerMateDepth = static_cast<std::int16_t>(2 * overrides->m_shShortMateDepth - 1);
  else if (overrides->m_shShortMateDepth < 0)
    problem->m_shQuickerMateDepth = -1;
  if (overrides->m_cNoHeuristics > 0) {
    start->m_uiSpecialHeuristics = 0;
    start->m_ucSearchMode = 2;
    start->m_iHeuristicsKey = ComputeHeuristicsKey(start);
  }
}

// The engine-wide values the progress line reads; the driver's record of
// undecided root moves and its progress start clear (the driver sets the
// passes it expects), so that every run counts its root moves from 0.
void PublishDriverValues(TChessProblem* problem, std::uint8_t mirrored) {
  problem->m_bRootCut.store(0);
  problem->m_nProgressCount.store(0);
  problem->m_nProgressTotal.store(0);
  problem->m_fProgressPercent.store(0.0f);
  problem->m_ProgressLine.m_nProblemNumber.store(static_cast<std::uint32_t>(problem->m_nId));
  problem->m_ProgressLine.m_bMirroredPass.store(mirrored);
  problem->m_ProgressLine.m_nSeconds.store(0);
}

// Step 14.3: the driver that fits the thread settings, its moves-log twin
// when the LogMoves setting is on.
std::int8_t CallRootDriver(TChessProblem* problem, TChessboard* start, TMoveList& result, bool allowForcing,
                           bool window) {
  const int plies = problem->m_nPlies;
  const bool logMoves = problem->m_Settings.m_bLogMoves;
  const bool freshRegister = problem->m_Settings.m_bClearRegisterOnStartSolving;
  TRootBoard* root = GetRootBoard(problem);
  StartRootSearch(start);
  if (GetThreadCount(problem) < 2 || root == nullptr || root != start) {
    if (logMoves) return FindMateRoot(start, plies, &result, allowForcing, freshRegister);
    return SolveProblemRoot(start, plies, &result, false, allowForcing, freshRegister, false, true, 1);
  }
  return SelectFindMateRootMultithreaded(window, logMoves)(root, plies, &result, allowForcing);
}

std::string RunDescription(const TChessProblem* problem) {
  return FormatThreadCountText(problem->m_nModeBits, problem->m_nThreads, problem->m_nMultithreadingLevels);
}

}  // namespace

std::string MoveNotation(const TChessboard* start, TMove move) {
  char text[MOVE_TEXT_SIZE];
  const TFigureCode figure = start->m_ucSquares[move.m_ucFrom];
  const TFigureCode target = start->m_ucSquares[move.m_ucTo];
  const bool pawnChangesFile = (figure == WHITE_PAWN) && ((move.m_ucFrom & 7) != (move.m_ucTo & 7));
  Move2String(move, text, figure, IsBlack(target) || pawnChangesFile);
  return text;
}

namespace {

// Step 16: the line of a windowless or regression run.
std::string RunLine(TChessProblem* problem, const TMoveList& result, std::uint8_t mirrored, bool regression,
                    bool usableMainVariant, bool stopped, std::uint64_t elapsed) {
  char line[1024];
  const std::string tag = " M" + std::to_string(regression ? mirrored : 0);
  const std::string description = RunDescription(problem);
  const long long ms = static_cast<long long>(elapsed);
  const int id = problem->m_nId;
  if (problem->m_nRunOptions & RO_EXPECTEDSORTWHITEMOVES) {
    const std::string failures = CheckExpectedSortWhiteMoves(problem);
    if (!failures.empty()) {
      std::snprintf(line, sizeof line, "[%s] Test #%d%s failed: %s\n", description.c_str(), id, tag.c_str(),
                    failures.c_str());
      return line;
    }
  }
  if (problem->m_nRunOptions & RO_EXPECTEDSORTWHITEMOVESONLY) {
    std::snprintf(line, sizeof line, "[%s] Test #%d%s ok (%lld msec) - ExpectedSortWhiteMovesOnly.\n",
                  description.c_str(), id, tag.c_str(), ms);
    return line;
  }
  const TVariant* main = GetMainVariant(problem);
  const bool answerGiven = (problem->m_nRunOptions & RO_EXPECTEDANSWERS) != 0;
  if (answerGiven || main != nullptr) {
    bool ok;
    TMoveList expected = problem->m_lExpectedAnswers;
    if (answerGiven) {
      ok = SameMoveSet(result.m_vMoves, expected.m_vMoves);
    } else {
      expected.Clear();
      if (usableMainVariant) {
        TMove key = main->m_vMoves.front().m_Move;
        if (regression && mirrored != 0) {
          key.m_ucFrom = MirrorSquare(key.m_ucFrom);
          key.m_ucTo = MirrorSquare(key.m_ucTo);
        }
        expected.Add(key);
      }
      ok = !usableMainVariant || (result.Size() == 1 && MovesEqual(result.m_vMoves.front(), expected.m_vMoves.front()));
    }
    if (ok) {
      std::snprintf(line, sizeof line, "[%s] Test #%d%s ok (%lld msec).\n", description.c_str(), id, tag.c_str(), ms);
      return line;
    }
    // A cut run proved too little to fail the test.
    if (stopped) {
      std::snprintf(line, sizeof line, "[%s] Test #%d%s stopped (%lld msec).\n", description.c_str(), id, tag.c_str(),
                    ms);
      return line;
    }
    std::string found, should;
    PrintNumberedMoves(problem->m_pStartBoard, result, true, &found);
    PrintNumberedMoves(problem->m_pStartBoard, expected, true, &should);
    return "[" + description + "] Test #" + std::to_string(id) + tag + " failed:\n\tfound:\n" + found +
           "\tshould be:\n" + should;
  }
  std::string keys;
  for (const TMove& move : result.m_vMoves) {
    if (!keys.empty()) keys += ", ";
    keys += MoveNotation(problem->m_pStartBoard, move);
  }
  if (stopped) keys = keys.empty() ? "Stopped" : keys + ", then stopped";
  std::snprintf(line, sizeof line, "[%s] Prob.#%d%s %s (%lld msec).\n", description.c_str(), id, tag.c_str(),
                keys.empty() ? "No solution" : keys.c_str(), ms);
  return line;
}

void RetireAutoSave() { BackupAutoSave(true); }

}  // namespace

std::uint8_t MirrorSquare(std::uint8_t square) {
  return square == 255 ? square : static_cast<std::uint8_t>((square & 0xF8) + 7 - (square & 7));
}

std::uint32_t MarkSolveStartTick(TChessProblem* problem) {
  problem->m_nStartTick = GetTickCount();
  if (TProblemSolveState* solve = FindSolveState(problem)) solve->m_RelaxationClock.MarkSolveStart();
  return problem->m_nStartTick;
}

TSolveProgressThread::TSolveProgressThread(TChessProblem* problem, bool window, std::uint32_t startDelayMs) {
  m_Watch.m_pProblem = problem;
  m_Watch.m_bWindow = window;
  m_Watch.m_uiStartDelayMs = startDelayMs;
  m_Thread = std::thread([this] { SolveProgressWatch(m_Watch); });
}

void TSolveProgressThread::Stop() {
  if (!m_Thread.joinable()) return;
  {
    std::lock_guard lock(m_Watch.m_Mutex);
    m_Watch.m_bStop.store(1, std::memory_order_release);
  }
  m_Watch.m_Wake.notify_all();
  m_Thread.join();
}

void SolveProgressWatch(TSolveProgressWatch& watch) {
  TChessProblem* problem = watch.m_pProblem;
  const auto told = [&] { return watch.m_bStop.load(std::memory_order_acquire) != 0; };
  if (watch.m_uiStartDelayMs != 0) {
    std::unique_lock lock(watch.m_Mutex);
    if (watch.m_Wake.wait_for(lock, std::chrono::milliseconds(watch.m_uiStartDelayMs), told)) return;
  }
  std::uint64_t nextLine = GetTickCount64() + PROGRESS_LINE_MS;
  int ticks = 0;
  for (;;) {
    if (told()) return;
    const std::uint64_t now = GetTickCount64();
    if (IsSolveTimeUp(problem, now)) {
      problem->StopAll();
      return;
    }
    if (now >= nextLine) {
      nextLine = now + PROGRESS_LINE_MS;
      if (!watch.m_bWindow) {
        ++ticks;
        std::fprintf(stderr, "%d%s... %d sec(s)...     \r", problem->m_nId, "", ticks);
        std::fflush(stderr);
      }
    }
    // Wakes for the next progress line or the deadline, whichever is first;
    // a solve paused past its deadline is looked at often, to stop it soon
    // after it resumes.
    std::uint64_t wait = std::min(nextLine - now, MillisecondsToSolveDeadline(problem, now));
    if (wait == 0) wait = PAUSED_PAST_DEADLINE_POLL_MS;
    std::unique_lock lock(watch.m_Mutex);
    watch.m_Wake.wait_for(lock, std::chrono::milliseconds(wait), told);
  }
}

TMoveList SolveSession(TChessProblem* problem, TMoveList& result, const TSolveSessionArgs& args) {
  result.Clear();
  TSolveStopwatch ownWatch;
  if (args.m_pStopwatch == nullptr) ownWatch.Release();
  TSolveStopwatch& watch = args.m_pStopwatch != nullptr ? *args.m_pStopwatch : ownWatch;
  std::optional<TTimedHost> timedHost;
  if (args.m_pWindow != nullptr) timedHost.emplace(*args.m_pWindow, watch);
  IEngineHost* window = timedHost ? &*timedHost : nullptr;
  if (args.m_pSettings != nullptr) RefreshEngineSettings(problem, *args.m_pSettings);
  const TEngineSettings& settings = problem->m_Settings;

  // Step 1: reset the solve's state and take its memory and start tick.
  TSessionFields fields(problem, args.m_uiRequiredHeuristics, args.m_Tablebase);
  // The user's stop is not cleared here: the command that starts a solve
  // clears it, and a stop given while the solve starts must end it.
  problem->m_bFirstSolutionFound.store(0);
  problem->m_bDepthShortcutTaken = 0;
  problem->m_nRootWorkersDone = 0;
  // The engine may propose another thread count once in every solve.
  problem->m_bThreadProposalMade = 0;
  problem->m_bThreadSuggestionMade = 0;
  ResetRegisterCleanupLevel();
  problem->m_lFoundKeyMoves.Clear();
  // The search reuses the slot of the last key-move board.
  problem->m_pKeyMoveBoard = nullptr;
  ClearSolvedPositionCosts(problem);
  AcquireSolveMemory(problem);
  MarkSolveStartTick(problem);

  // Step 2: retire the auto-save unless this solve resumes from it.
  if (!TakeSolveResumedFromAutoSave()) RetireAutoSave();

  // Step 4: the precalculated-data quota of this problem.
  SetGlobalRegisterMemoryQuota(
      PrecalcMemQuotaForProblem(problem, settings.m_uiMaxMemRatioForPrecalculatedData, GetPhysicalMemoryBytes()));

  // Step 5: the one pass.
  TMoveList& lastResult = problem->m_lFoundKeyMoves;
  std::uint8_t forcedThreads = 0;
  std::uint64_t elapsed = 0;
  std::uint8_t mirrored = 0;
  bool usableMainVariant = false;
  std::uint64_t startTick = 0;
  std::uint64_t watchStart = 0;
  std::int8_t rootResult = ROOT_NO_KEY;
  bool searched = false;
  bool queueWarned = false;

  // Step 5.1: clear the indication squares.
  if (problem->m_mapIndicationSquares) problem->m_mapIndicationSquares->clear();
  // Step 5.3: choose safe mode.
  problem->m_bSafeMode = SafeModeOf(problem) ? 1 : 0;
  // Step 5.4: clear a stop left by an earlier run (a worker that proved the
  // one key asked for stops the others) so that it cannot end this one before
  // it starts; the user's stop stays. The spin flag keeps a stop given
  // meanwhile.
  problem->RestartUnlessCancelled();
  problem->m_bFirstSolutionFound.store(0);
  if (const TVariant* main = GetMainVariant(problem); main != nullptr && !main->m_vMoves.empty())
    usableMainVariant = true;
  // Step 5.5: take the mirrored flag, start the clock and set the deadline.
  mirrored = problem->m_bMirrored;
  problem->m_bMirrored = 0;
  startTick = GetTickCount64();
  watchStart = watch.ElapsedMs(startTick);
  // The solve's one deadline, read by every party that may stop it.
  SetSolveDeadline(problem, args.m_ullDeadlineStartTick != 0 ? args.m_ullDeadlineStartTick : startTick,
                   args.m_llTimeLimitSeconds, args.m_pCreditedMs);
  bool cut = false;
  const auto reportCut = [&] {
    if (args.m_pCut != nullptr) args.m_pCut->store(cut ? 1 : 0);
    if (args.m_pTimeLimitHit != nullptr) args.m_pTimeLimitHit->store(cut && problem->m_bCancelled == 0 ? 1 : 0);
  };
  reportCut();

  for (;;) {
    // Step 5.6: prepare the pass and set up the start board.
    // An interactive run was prepared by the window's solve thread.
    if (window == nullptr || forcedThreads != 0 || args.m_bRegression) {
      PrepareSolvePass(problem, forcedThreads);
      if (window != nullptr && problem->m_pfnBoardSwitch != nullptr) problem->m_pfnBoardSwitch(problem);
    }
    // Only the prepared pass knows whether every key is sought: the mode may
    // come from the run options. Step 5.2: take a hint-move queue for all
    // solutions (warn once when none is free); Step 5.3: tell the nodes.
    if ((problem->m_nModeBits & MODE_ALL_SOLUTIONS) != 0 && !fields.TakeHintMoveQueue() && window != nullptr &&
        !queueWarned) {
      queueWarned = true;
      window->ShowMessage("Warning", "Too many problems being solved at the same time.", TMessageIcon::Information);
    }
    problem->m_bAllSolutionsSought = (problem->m_nModeBits & MODE_GOAL_MASK) == MODE_ALL_SOLUTIONS ? 1 : 0;
    fields.BeginPass();
    // The start board and the temporary register, sized for the plies and
    // the memory limit (Step 3).
    TChessboard* start = StartSolve(problem, TSolveStart::Search);
    // Men no game can reach may hold more moves than the search's lists:
    // refused whatever way the position came in.
    if (const std::string reason = UnreachableMaterialReason(start->m_ucSquares); !reason.empty())
      throw ChessException("illegal position: " + reason);

    // Step 5.7: mark whether a global register covers a long start position.
    if (problem->m_nPlies > 14 && MenOnBoard(start) <= MAX_GLOBAL_REGISTER_MEN) {
      // The getter pins the register: the pin goes back at once.
      if (const TGlobalRegisterPin reg(GetGlobalRegisterForNode(start)); reg)
        start->m_usNodeFlags |= NF_GLOBAL_REGISTER;
      else
        start->m_usNodeFlags &= static_cast<std::uint16_t>(~NF_GLOBAL_REGISTER);
      // The root's preparation reads the answer from the cache. The wait for
      // it is bounded and counts as no solving time.
      if (!(start->m_usNodeFlags & NF_GLOBAL_REGISTER)) {
        const std::uint64_t asked = GetTickCount64();
        AskTablebaseAboutStartPosition(args.m_Tablebase, start);
        const std::uint64_t waited = GetTickCount64() - asked;
        watchStart += waited;
        problem->m_ullDeadlineStartTick.store(problem->m_ullDeadlineStartTick.load() + waited);
      }
    }

    // Step 5.8 to 5.12: choose the scheduler levels and the hint mode, check
    // the queens and pawns, and fill the hint moves.
    ChooseSchedulerLevels(problem, start);
    const std::int32_t sortMode = settings.m_nUseMainVariantAsSortIndications;
    problem->m_nMainVariantAsSortIndications =
        sortMode == 2                                                                      ? 2
        : (sortMode == 1 || (problem->m_nRunOptions & RO_USEMAINVARIANTASSORTINDICATIONS)) ? 1
                                                                                           : 0;
    if (!args.m_bRegression && !CheckQueensAndPawns(problem, window)) {
      // Declined: nothing was searched, so nothing is proven either way.
      result.Clear();
      cut = true;
      reportCut();
      return result;
    }
    FillHintMoves(problem, usableMainVariant);
    if (settings.m_nUsePredefinedIndications != 0 || UsesPredefinedSettings(problem))
      ApplyPredefinedSortIndications(problem);

    // Step 5.13 and 5.14: take a stored result, or apply the overrides and run
    // the root driver.
    if (args.m_bStoredResultMode && TakeStoredResult(problem, start->m_usRootPlies, result, args.m_pAnswer)) break;
    searched = true;
    ApplyRunOverrides(problem, start);
    const bool forcingAllowed = static_cast<std::int8_t>(problem->m_nThreadsOption) < 0 && problem->m_nPassMode < 2;
    result.m_bUnique = 1;
    std::optional<TSolveProgressThread> progress;
    PublishDriverValues(problem, mirrored);
    progress.emplace(problem, window != nullptr, args.m_uiWatchStartDelayMs);
    rootResult = CallRootDriver(problem, start, result, forcingAllowed, window != nullptr);
    progress.reset();
    if (rootResult >= 0 || problem->IsStoppedForAll()) break;
    // Step 14.5 to 14.7: the engine asks for -rootResult threads.
    const int wanted = -rootResult;
    bool accepted = true;
    if (window != nullptr && !args.m_bRegression && !args.m_bAcceptThreadProposal) {
      const std::string question =
          "Engine wants to force a different number of threads (" + std::to_string(wanted) + "). Do you accept it?";
      accepted =
          window->AskQuestion("Question", question, THostQuestion::YesNo, TMessageIcon::Question) == THostAnswer::Yes;
    }
    if (!accepted) {
      result.Clear();
      PublishDriverValues(problem, mirrored);
      progress.emplace(problem, window != nullptr, args.m_uiWatchStartDelayMs);
      rootResult = CallRootDriver(problem, start, result, false, window != nullptr);
      break;
    }
    forcedThreads = static_cast<std::uint8_t>(std::min(wanted, 255));
    result.Clear();
    if (problem->m_nThreads < 2) {
      continue;  // the pass is prepared again for the forced count
    }
    if (TRootBoard* root = GetRootBoard(problem)) SetRootThreadCount(root, forcedThreads);
    problem->m_nThreads = forcedThreads;
    PublishDriverValues(problem, mirrored);
    progress.emplace(problem, window != nullptr, args.m_uiWatchStartDelayMs);
    rootResult = CallRootDriver(problem, start, result, false, window != nullptr);
    break;
  }

  // Step 15: decide whether the run was cut, from the driver's own record of
  // undecided root moves, and keep the result and its time.
  cut = rootResult == ROOT_MISSING_HEURISTIC || rootResult == ROOT_STOPPED_BEFORE_SEARCH ||
        (searched && problem->m_bRootCut.load() != 0);
  reportCut();
  const std::uint64_t endTick = GetTickCount64();
  lastResult = result;
  const std::uint64_t watchEnd = watch.ElapsedMs(endTick);
  elapsed = watchEnd > watchStart ? watchEnd - watchStart : 0;

  // Step 16: report the run: its time, and the run line of a windowless or
  // regression run. A run stopped while its root moves were prepared is
  // reported as any stopped run, with the time it ran.
  if (rootResult != ROOT_MISSING_HEURISTIC) {
    TChessboard* start = problem->m_pStartBoard;
    if (searched && start->m_usRootPlies > STORE_MIN_PLIES && !cut) {
      // A long solve's answer is kept for the next time the problem is solved.
      TChessboardRegister<bool>& store = SolvedPositionsOf(problem);
      const auto ms =
          static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsed, std::numeric_limits<std::uint32_t>::max()));
      if ((problem->m_nModeBits & MODE_ALL_SOLUTIONS) != 0)
        RecordSolutions(store, result.m_vMoves, start->m_usRootPlies, ms);
      else
        RecordFirstSolution(store, result.Empty() ? nullptr : &result.m_vMoves.front(), start->m_usRootPlies, ms);
    }
    if (!result.Empty()) {
      if (!searched) start->m_iHeuristicsKey = ComputeHeuristicsKey(start);
      MakeKeyMoveBoard(problem, result.m_vMoves.front());
    }
    if (args.m_pElapsed != nullptr) *args.m_pElapsed = elapsed;
    if ((window != nullptr && !args.m_bRegression) || problem->m_nPassMode == 1) {
      fields.EndPass();
      RetireAutoSave();
      return result;
    }
    if (args.m_Tablebase.m_pService != nullptr) args.m_Tablebase.m_pService->Cache().ClearTablebaseCache();
    const std::string line = RunLine(problem, result, mirrored, args.m_bRegression, usableMainVariant, cut, elapsed);
    if (!args.m_bRegression) {
      if (args.m_pfnRunLine != nullptr)
        args.m_pfnRunLine(line);
      else
        std::fputs(line.c_str(), stdout);
    } else if (args.m_pfnRegressionCheck == nullptr || args.m_pfnRegressionCheck(problem->m_nId)) {
      WriteRegressionLogLine(problem, line);
    }
    if (window == nullptr) {
      if (TAggregatedTemporaryChessboardRegister* reg = FindTemporaryRegister(problem)) reg->Clear(0, false);
      UnloadGlobalRegisters(true);
    }
  }
  // Step 6: end the pass and retire the auto-save.
  fields.EndPass();
  RetireAutoSave();
  return result;
}

bool MirrorBoard(TChessboard* board) {
  std::uint8_t squares[64];
  for (const int s : board_geometry::kAllSquares) squares[(s & 0xF8) + 7 - (s & 7)] = board->m_ucSquares[s];
  std::memcpy(board->m_ucSquares, squares, sizeof squares);
  CheckPositionLegality(board, false);
  if (TChessProblem* problem = ProblemOf(board)) {
    SetStartPosition(SolvedPositionsOf(problem), board, &problem->m_bSolvedPositionsToRead);
    for (auto& [number, indications] : problem->m_SortIndications.m_mapByMoveNumber)
      for (TSortIndication& indication : indications) {
        indication.m_ucFrom = MirrorSquare(indication.m_ucFrom);
        indication.m_ucTo = MirrorSquare(indication.m_ucTo);
      }
  }
  return !HasCastlingSetup(board);
}

bool HasCastlingSetup(const TChessboard* board) {
  const auto at = [&](int square, TFigureCode code) { return board->m_ucSquares[square] == code; };
  const bool whiteSetup = (at(4, WHITE_KING) || at(3, WHITE_KING)) && (at(0, WHITE_ROOK) || at(7, WHITE_ROOK));
  const bool blackSetup = (at(60, BLACK_KING) || at(59, BLACK_KING)) && (at(56, BLACK_ROOK) || at(63, BLACK_ROOK));
  return whiteSetup || blackSetup;
}

namespace {
std::atomic<void (*)(const std::string&)> g_RegressionLogEcho{nullptr};
}  // namespace

void SetRegressionLogEcho(void (*echo)(const std::string& text)) { g_RegressionLogEcho.store(echo); }

void WriteRegressionLogLine(const TChessProblem*, const std::string& text) {
  if (auto* echo = g_RegressionLogEcho.load()) echo(text);
  std::FILE* file = std::fopen(RegisterWorkingFile(REGRESSION_LOG).c_str(), "a");
  if (file == nullptr) return;
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

void PrintNumberedMoves(const TChessboard* start, const TMoveList& moves, bool lineBreaks, std::string* buffer) {
  std::string text = lineBreaks ? "\n" : "";
  int number = 1;
  for (const TMove& move : moves.m_vMoves) {
    text += std::to_string(number++) + ". " + MoveNotation(start, move);
    if (lineBreaks) text += "\n";
  }
  if (buffer != nullptr)
    *buffer += text;
  else
    std::fputs(text.c_str(), stdout);
}
