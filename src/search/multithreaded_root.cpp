/*
 * Runs the root search on several threads, each with its own copy of the driver's board and search
 * context. FindMateRootMultithreaded fills the shared root-move table, builds one record per
 * worker, starts the threads and sleeps on a signal until, depending on the mode, a key is
 * delivered, the table is decided, the workers end or fail, or the time is up. It then stops and
 * joins the workers and only afterwards merges what they found. The table's vectors run in
 * parallel and are guarded by m_csRootTable; TRootWorkers sees to it that the threads do not
 * outlive the data they point to.
 */
#include "search/multithreaded_root.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "board/chess_exception.h"
#include "board/move_text.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "platform/spin_wait.h"
#include "platform/ticks.h"
#include "problem/run_options.h"
#include "search/progress_line.h"
#include "search/reply_claims.h"
#include "search/root_entry.h"
#include "search/root_results.h"
#include "search/solve_problem_root.h"

// Guards the problem's m_nRootWorkersDone, which is set to 0 under it before the first thread
// starts.
TCriticalSection g_RootWorkersDoneLock{4000};

namespace {

// Room for the generators, which may write a few moves past the last one.
constexpr int kRootRoom = MAX_MOVES + 32;
constexpr std::size_t kMinWorkerStack = 0x100000;
// The guard: every wake the driver needs comes from the workers.
constexpr std::int64_t kPollStepMs = 1000;
std::atomic<std::int64_t> g_PollStepMs{kPollStepMs};

// The workers of one run: started, watched and, whatever happens, stopped
// and waited for before their records go.
class TRootWorkers {
 public:
  TRootWorkers(TSolveControl* control) : m_pControl(control) {}
  // Matters when an exception leaves the driver early. The stop is sent before the join, which
  // would otherwise last until the searches end by themselves.
  ~TRootWorkers() {
    if (AnyRunning()) {
      if (m_pControl != nullptr) m_pControl->StopAll();
      JoinAll();
    }
  }
  TRootWorkers(const TRootWorkers&) = delete;
  TRootWorkers& operator=(const TRootWorkers&) = delete;

  std::vector<std::unique_ptr<TFindMateRootThreadParams>> m_Records;
  TRootWorkersSignal m_Signal;

  bool AnyRunning() const {
    return std::any_of(m_Records.begin(), m_Records.end(), [](const auto& r) { return r->m_hThread.IsOpen(); });
  }
  void JoinAll() {
    for (auto& r : m_Records) r->m_hThread.Close();
  }
  // Waits until the predicate holds on the records (read under the signal's
  // mutex) or the time-out passes; no time-out waits for ever. True when it held.
  template <class TPredicate>
  bool Wait(bool timeout, TPredicate predicate) {
    // Predicates run with the signal's mutex held, and some lock the root table inside it. Code
    // that holds m_csRootTable must therefore not take this mutex, or the two could deadlock.
    std::unique_lock lock(m_Signal.m_Mutex);
    if (!timeout) {
      m_Signal.m_Changed.wait(lock, predicate);
      return true;
    }
    return m_Signal.m_Changed.wait_for(lock, std::chrono::milliseconds(g_PollStepMs.load()), predicate);
  }
  bool AllEnded() const {
    return std::all_of(m_Records.begin(), m_Records.end(), [](const auto& r) { return r->m_bEnded.load(); });
  }
  // m_bEnded is tested first: a worker's exception pointer is read only once the worker has
  // declared itself finished.
  bool AnyFailed() const {
    return std::any_of(m_Records.begin(), m_Records.end(),
                       [](const auto& r) { return r->m_bEnded.load() && r->m_pException != nullptr; });
  }

 private:
  TSolveControl* m_pControl;
};

// Open, or closed without a verdict: the solve did not decide every move.
bool AnyRootMoveUndecided(TMultithreadedRootBoard* board) {
  std::lock_guard lock(board->m_csRootTable);
  for (std::size_t k = 0; k < board->m_vecRootResults.size(); ++k) {
    const TRootTableEntry entry = RootTableEntry(board, k);
    if (IsOpen(entry) || entry == TRootTableEntry::Undecided) return true;
  }
  return false;
}

// The table's indices in the given order of moves, then every index it
// lacks in table order.
void OrderTableWithoutChoice(TMultithreadedRootBoard* board, const std::vector<TMove>& order) {
  // The caller holds m_csRootTable and has filled the table and emptied the order. Moves missing
  // from the table and repeats are skipped: for a table A, B, C, D and the order C, X, A, C the
  // result is 2, 0, 1, 3.
  const std::size_t n = board->m_vecRootResults.size();
  std::vector<bool> placed(n, false);
  for (const TMove& move : order) {
    const std::vector<TMove>& table = board->m_vecRootMoves.m_vMoves;
    const auto at = std::find_if(table.begin(), table.end(), [&](const TMove& m) { return MovesEqual(m, move); });
    if (at == table.end()) continue;
    const auto i = static_cast<std::size_t>(at - table.begin());
    if (placed[i]) continue;
    placed[i] = true;
    board->m_vecRootExactOrder.push_back(static_cast<std::uint16_t>(i));
  }
  for (std::size_t i = 0; i < n; ++i)
    if (!placed[i]) board->m_vecRootExactOrder.push_back(static_cast<std::uint16_t>(i));
}

void ReportUnstartedWorker(bool mainWindow, TSolveControl* control, int index, int threads) {
  const std::string text = "Solving thread " + std::to_string(index + 1) + " of " + std::to_string(threads) +
                           " could not be started; the solve goes on without it.";
  if (mainWindow)
    HostOf(control).ShowMessage("Error", text, TMessageIcon::Warning);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

bool AnyRootMoveOpen(TMultithreadedRootBoard* board) {
  std::lock_guard lock(board->m_csRootTable);
  for (std::size_t k = 0; k < board->m_vecRootResults.size(); ++k)
    if (IsOpen(RootTableEntry(board, k))) return true;
  return false;
}

// A negative value restores the 1000 ms default; 0 makes a timed Wait give up at once when its
// predicate does not hold.
void SetRootPollStepForTesting(std::int64_t ms) { g_PollStepMs.store(ms < 0 ? kPollStepMs : ms); }

TFindMateRootThreadParams::TFindMateRootThreadParams(TMultithreadedRootBoard* driver) : m_pDriver(driver) {
  m_vecFound.m_bUnique = 0;
  // The copy takes only the TChessboard part of the driver and with it the pointer to the driver's
  // context, which is cleared until the clone replaces it.
  m_pBoard = new TChessboard(*static_cast<const TChessboard*>(driver));
  m_pBoard->m_pSearchContext = nullptr;
  try {
    m_pBoard->m_pSearchContext = CloneSearchContext(driver->m_pSearchContext, m_pBoard);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the board is deleted by hand.
    delete m_pBoard;
    m_pBoard = nullptr;
    throw;
  }
}

TFindMateRootThreadParams::~TFindMateRootThreadParams() {
  // Joins the thread before the board and the context it searches on are freed.
  m_hThread.Close();
  if (m_pBoard != nullptr) {
    FreeSearchContext(m_pBoard);
    delete m_pBoard;
  }
}

// The carriage return keeps the output on one line, and the blanks before it cover leftovers of a
// longer text. Problem 12, mirrored, after 5 seconds gives "12(m)... 5 sec(s)...".
void FormatRootProgressLine(char* text, std::size_t size, std::uint32_t problemNumber, bool mirrored,
                            std::uint32_t seconds) {
  std::snprintf(text, size, "%d%s... %d sec(s)...     \r", static_cast<int>(problemNumber), mirrored ? "(m)" : "",
                static_cast<int>(seconds));
}

std::uint8_t MinFinishedAnalyses(TMultithreadedRootBoard* board) {
  std::lock_guard lock(board->m_csRootTable);
  int m = 255;
  for (std::size_t i = 0; i < board->m_vecRootResults.size(); ++i) {
    if (!IsOpen(RootTableEntry(board, i)) || board->m_vecRootTaken[i] >= m) continue;
    m = board->m_vecRootTaken[i];
    if (board->m_vecRootBusy[i] != 0) m -= board->m_vecRootBusy[i];
  }
  return static_cast<std::uint8_t>(std::max(m, 0));
}

// Returns PrepareRoot's verdict when that settles the solve, ROOT_KEY_FOUND when a worker
// delivered a move, and ROOT_NO_KEY otherwise, even when a stop or a time-out was the cause. A
// worker's exception is thrown again here, and a ChessException reports that the records or the
// threads could not be created.
template <TRootDriver Driver, TRootMovesLog MovesLog>
std::int8_t FindMateRootMultithreaded(TMultithreadedRootBoard* board, int plies, TMoveVector* found, bool autoThreads) {
  constexpr bool MainWindow = Driver == TRootDriver::MainWindow;
  constexpr bool LogMoves = MovesLog == TRootMovesLog::Written;
  TChessProblem* problem = ProblemOf(board);
  TSolveControl* control = SolveControlOf(board);
  TSearchStatePlain& st = StateOf(board);
  const bool analysing = IsPositionAnalysis(board);

  // Steps 1 to 6: the entry prepares the root moves or ends the solve.
  TRootRequest request;
  request.m_Kind = TRootKind::Threaded;
  request.m_nPlies = plies;
  request.m_bAutoThreads = autoThreads;
  request.m_bFreshRegister = true;
  request.m_bLogMoves = LogMoves;
  request.m_nThreads = board->m_usThreadCount;
  TMove list[kRootRoom];
  const std::uint64_t entered = RootTraceNowUs();
  const TPreparedRoot prepared = PrepareRoot(board, request, found, list);
  const std::uint64_t preparationUs = RootTraceNowUs() - entered;
  if (prepared.m_bEnded) return prepared.m_cResult;
  const int count = prepared.m_nCount;
  const bool timeLimited = HasSolveTimeLimit(control);

  // Step 7: the progress starts from nothing.
  problem->m_fProgressPercent.exchange(0.0f);
  board->m_usStateFlags |= SF_ROOT_UNFILTERED;
  ReportEngineProgress(board, nullptr);
  st.m_Thread.m_ullLastProgressTick = GetTickCount64();

  // Step 8: a stop before any worker started leaves every move undecided.
  if (count == 0) return ROOT_NO_KEY;
  if (control != nullptr && control->State() >= TSolveState::Stop) {
    control->m_bRootCut.store(1);
    return ROOT_NO_KEY;
  }

  // Step 9: counts of 0 or less are 1.
  const int threads = std::clamp<int>(static_cast<std::int16_t>(board->m_usThreadCount), 1, MAX_ROOT_WORKERS);
  // A stored 65535 is read as -1 and becomes 1; the clamped count is written back so that the
  // board carries the number of workers really used for the setup.
  board->m_usThreadCount = static_cast<std::uint16_t>(threads);
  if (threads <= 1) problem->m_nMultithreadingLevels = 1;

  // Step 10: the root-move table.
  {
    std::lock_guard lock(board->m_csRootTable);
    board->m_vecRootMoves.Clear();
    board->m_vecRootMoves.m_bUnique = 1;
    board->m_vecRootResults.clear();
    board->m_vecRootBusy.clear();
    board->m_vecRootTaken.clear();
    board->m_vecRootHelpers.clear();
    board->m_vecRootHeldSince.clear();
    board->m_vecRootExactBusy.clear();
    board->m_vecRootExactTaken.clear();
    board->m_vecRootExactOrder.clear();
    for (int i = 0; i < count; ++i) {
      // A move that Add refuses must add nothing to the vectors below either: index k has to mean
      // the same root move in all of them.
      if (!board->m_vecRootMoves.Add(list[i])) continue;
      board->m_vecRootResults.push_back(static_cast<std::uint8_t>(TRootTableEntry::Open));
      board->m_vecRootBusy.push_back(0);
      board->m_vecRootTaken.push_back(0);
      board->m_vecRootHelpers.push_back(0);
      board->m_vecRootHeldSince.push_back(0);
      board->m_vecRootExactBusy.push_back(0);
      board->m_vecRootExactTaken.push_back(0);
    }
    OrderTableWithoutChoice(board, problem->m_vecExactRootOrder);
    // Claims matter only where workers can meet on a move.
    board->m_vecReplyClaims.clear();
    if (threads > 1)
      for (std::size_t i = 0; i < board->m_vecRootResults.size(); ++i)
        board->m_vecReplyClaims.push_back(std::make_unique<TReplyClaimTable>());
    // The root moves are a factor of the progress percent; set before the
    // workers start, which only read it.
    if (!analysing) problem->m_nProgressFactor = static_cast<std::uint8_t>(board->m_vecRootMoves.Size());
  }

  // Steps 11 and 12: every record first, so that a failure leaves no
  // thread behind; then the threads.
  TRootWorkers workers(control);
  try {
    workers.m_Records.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) {
      auto record = std::make_unique<TFindMateRootThreadParams>(board);
      record->m_ucIndex = static_cast<std::uint8_t>(i);
      record->m_bLogMoves = LogMoves;
      record->m_nPriority = problem->m_nThreadPriority;
      record->m_pSignal = &workers.m_Signal;
      TChessboard* wb = record->m_pBoard;
      TSearchStatePlain& ws = StateOf(wb);
      // The slot picks the worker's own log file, so it must be set before its first LogMove:
      // worker 2 writes to a name ending in "_thread2.log".
      ws.m_Thread.m_shSlotId = static_cast<std::int16_t>(i);
      ws.m_Thread.m_ucWorkersPerLevel = static_cast<std::uint8_t>(threads);
      ws.m_Line.m_ucPlyMoveCount[plies] = static_cast<std::uint8_t>(count);
      // The workers point to this function's local list, which is why none may run on after the
      // return; workers is declared after list and so is destroyed, and its threads joined, first.
      ws.m_Line.m_pPlyMoveList[plies] = list;
      wb->m_pProblem = problem;
      // The clone copied the file pointer: the file stays the driver's.
      if (LogMoves) ws.m_MovesLog.m_pMovesLogFile = nullptr;
      // Reached with a handle only when logging is off. Marked as shared, it is forgotten and not
      // closed by CloseMovesLogFile.
      if (ws.m_MovesLog.m_pMovesLogFile != nullptr) ws.m_MovesLog.m_usSharedLogFile = 1;
      workers.m_Records.push_back(std::move(record));
    }
  } catch (const std::bad_alloc&) {
    throw ChessException("Out of memory.");
  } catch (const std::runtime_error&) {
    throw ChessException("Out of memory.");
  }
  board->m_vecWorkers.clear();
  for (auto& r : workers.m_Records) board->m_vecWorkers.push_back(r.get());
  {
    // Reset before the first start, or the count of a fast worker could be wiped out.
    std::lock_guard lock(g_RootWorkersDoneLock);
    problem->m_nRootWorkersDone = 0;
  }
  // 2048 bytes for each root ply, but at least 1 MiB, which covers up to 512 plies; 600 plies give
  // 1228800 bytes.
  const std::size_t stack =
      std::max<std::size_t>(static_cast<std::size_t>(board->m_usRootPlies) * 2048, kMinWorkerStack);
  TRootRunSpan run;
  run.m_usThreads = static_cast<std::uint16_t>(threads);
  run.m_ullPreparationUs = preparationUs;
  run.m_ullStartUs = RootTraceNowUs();
  int started = 0;
  for (int i = 0; i < threads; ++i) {
    TFindMateRootThreadParams& record = *workers.m_Records[i];
    if (record.m_hThread.Start(&FindMateRootThreadProc, &record, stack)) {
      ++started;
      continue;
    }
    // Counted as ended, since no thread will ever set the flag; otherwise AllEnded would stay
    // false and the driver would wait on.
    record.m_nResult = ROOT_WORKER_NONE;
    record.m_bEnded = true;
    ReportUnstartedWorker(MainWindow, control, i, threads);
  }
  if (started == 0) {
    board->m_vecWorkers.clear();
    throw ChessException("No solving thread could be started.");
  }

  // Step 13: watch the workers.
  const bool poll = !MainWindow || timeLimited;
  auto timeExceeded = [&] { return IsSolveTimeUp(control, GetTickCount64()); };
  TProgressLineValues noSolveLine;
  TProgressLineValues& line = control != nullptr ? control->m_ProgressLine : noSolveLine;
  // Adds one second for each wait that timed out, which fits the default step of 1000 ms; the
  // clock is not read. fetch_add returns the old value, hence the + 1.
  auto printProgress = [&line] {
    const std::uint32_t seconds = line.m_nSeconds.fetch_add(1) + 1;
    char text[96];
    FormatRootProgressLine(text, sizeof text, line.m_nProblemNumber.load(), line.m_bMirroredPass.load() != 0, seconds);
    std::fputs(text, stderr);
  };
  auto stopAll = [&] {
    if (control != nullptr) control->StopAll();
  };
  std::int8_t result = ROOT_NO_KEY;
  if (IsFirstSolutionMode(problem)) {
    // Remembers which ended workers were already judged; without it the predicate would keep
    // holding after the first one and the loop would spin.
    std::vector<bool> seen(workers.m_Records.size(), false);
    auto anyNew = [&] {
      for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i] && workers.m_Records[i]->m_bEnded.load()) return true;
      return !AnyRootMoveOpen(board);
    };
    for (;;) {
      // Without polling the wait has no time-out and woken is always true. That is the case only
      // for the main window without a time limit.
      const bool woken = workers.Wait(poll, anyNew);
      if (!woken) printProgress();
      // Leaving here loses no key: the found lists are read after the join below.
      if (timeExceeded()) break;
      if (!woken) continue;
      // Every move decided: a key among them is its worker's, which ends
      // with it; the others only search on.
      if (!AnyRootMoveOpen(board)) break;
      bool done = true, keyFound = false, failed = false;
      for (std::size_t i = 0; i < seen.size(); ++i) {
        TFindMateRootThreadParams& r = *workers.m_Records[i];
        if (!r.m_bEnded.load()) {
          done = false;
          continue;
        }
        if (seen[i]) continue;
        seen[i] = true;
        keyFound |= r.m_nResult.load() == ROOT_WORKER_FOUND;
        failed |= r.m_pException != nullptr;
      }
      if (keyFound || failed || done) break;
    }
    // Every way out of the loop stops and joins first, so the lists below are read while nobody
    // writes them.
    stopAll();
    workers.JoinAll();
    // The lowest worker index wins: if workers 0 and 2 both report a key, only the first move of
    // worker 0 is added.
    for (auto& r : workers.m_Records) {
      if (r->m_nResult.load() != ROOT_WORKER_FOUND || r->m_vecFound.Empty()) continue;
      // A found key must not be lost to a shortage of memory, so the Add is repeated until it
      // succeeds: the first retry follows at once, later ones yield the processor before.
      for (int attempt = 0;; ++attempt) {
        try {
          found->Add(r->m_vecFound.m_vMoves.front());
          break;
        } catch (const std::bad_alloc&) {
          g_nAllocationRetries.fetch_add(1);
          if (attempt > 0) SleepMilliseconds(0);
        }
      }
      result = ROOT_KEY_FOUND;
      break;
    }
  } else {
    // Every move decided, the workers still on one are stopped.
    const auto over = [&] { return workers.AllEnded() || workers.AnyFailed() || !AnyRootMoveOpen(board); };
    for (;;) {
      // A failed worker ends the whole run: the others are stopped, and its exception is thrown
      // again after the clean-up.
      if (workers.Wait(true, over)) {
        if (!workers.AllEnded()) stopAll();
        break;
      }
      if (poll) {
        printProgress();
        if (timeExceeded()) {
          stopAll();
          break;
        }
      }
    }
    workers.JoinAll();
    for (auto& r : workers.m_Records) {
      for (const TMove& move : r->m_vecFound.m_vMoves) {
        if (found->Contains(move)) continue;
        found->Add(move);
      }
      if (!r->m_vecFound.Empty()) result = ROOT_KEY_FOUND;
    }
    // Added here, with every worker ended: the searches read the list.
    for (const TMove& move : found->m_vMoves) AddPreferredFirstMove(problem, move);
  }

  if (problem->m_RootTrace.m_bOn.load(std::memory_order_relaxed)) {
    run.m_ullEndUs = RootTraceNowUs();
    std::lock_guard lock(problem->m_RootTrace.m_Mutex);
    problem->m_RootTrace.m_vRuns.push_back(run);
  }

  // Step 14: whether some root move was left undecided, from the table
  // itself; the key of a single-solution run is all that run asks.
  if (control != nullptr) {
    // A key that satisfies the run makes open moves irrelevant: one key in first-solution mode
    // with twelve moves undecided still stores 0. With no key a single undecided move stores 1.
    const bool asked = result == ROOT_KEY_FOUND && (IsFirstSolutionMode(problem) || StopRuleMet(problem, found));
    control->m_bRootCut.store(!asked && AnyRootMoveUndecided(board) ? 1 : 0);
  }
  // The first failure by worker index is copied out before the records go; the exception_ptr keeps
  // the exception alive until it is thrown.
  std::exception_ptr failure;
  for (auto& r : workers.m_Records)
    if (failure == nullptr && r->m_pException != nullptr) failure = r->m_pException;
  // Cleared before the records are freed, so that the board keeps no dangling pointers.
  board->m_vecWorkers.clear();
  workers.m_Records.clear();
  if (failure != nullptr) std::rethrow_exception(failure);
  if (problem->m_pfnFoundText != nullptr) problem->m_pfnFoundText(problem, list[0], nullptr);
  return result;
}

// The template body is visible only in this file, so a combination used elsewhere has to be
// instantiated here; SelectFindMateRootMultithreaded takes the address of all four.
template std::int8_t FindMateRootMultithreaded<TRootDriver::Console, TRootMovesLog::Off>(TMultithreadedRootBoard*, int,
                                                                                         TMoveVector*, bool);
template std::int8_t FindMateRootMultithreaded<TRootDriver::MainWindow, TRootMovesLog::Off>(TMultithreadedRootBoard*,
                                                                                            int, TMoveVector*, bool);
template std::int8_t FindMateRootMultithreaded<TRootDriver::MainWindow, TRootMovesLog::Written>(
    TMultithreadedRootBoard*, int, TMoveVector*, bool);
template std::int8_t FindMateRootMultithreaded<TRootDriver::Console, TRootMovesLog::Written>(TMultithreadedRootBoard*,
                                                                                             int, TMoveVector*, bool);

TFindMateRootMultithreadedProc SelectFindMateRootMultithreaded(bool mainWindow, bool logMoves) {
  if (mainWindow)
    return logMoves ? &FindMateRootMultithreaded<TRootDriver::MainWindow, TRootMovesLog::Written>
                    : &FindMateRootMultithreaded<TRootDriver::MainWindow, TRootMovesLog::Off>;
  return logMoves ? &FindMateRootMultithreaded<TRootDriver::Console, TRootMovesLog::Written>
                  : &FindMateRootMultithreaded<TRootDriver::Console, TRootMovesLog::Off>;
}
