#pragma once
// The multithreaded root: the driver prepares White's first moves once,
// publishes them in a root-move table on the problem's root board and
// starts one worker thread per configured thread. Each worker takes root
// moves from the table, analyses them on its own board and search context
// and writes the outcome back; a move left doubtful is taken again by a
// worker that has relaxed its heuristics one step further. The driver
// watches from the calling thread: it wakes when a worker ends or the last
// open move is decided, once a second it prints the console progress line
// and enforces the time limit, and at the end it merges the keys the
// workers proved.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <tuple>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/search_context.h"
#include "platform/critical_section.h"
#include "platform/worker_thread.h"
#include "problem/chess_problem.h"
#include "search/find_mate.h"

// A list of moves with a unique flag: with the flag set an equal move (from,
// to, promotion kind) is not added twice.
using TMoveVector = TMoveList;
// The problem's start board in a multithreaded solve.
using TMultithreadedRootBoard = TRootBoard;

// Guards the problem's count of finished root workers.
extern TCriticalSection g_RootWorkersDoneLock;

// An entry of the root-move table: what is known of its move. Every value
// with the high bit counts as open (the move is taken again, a doubtful one
// by a worker that relaxed its heuristics further); a searched move records
// its node result as it came. The problem's board holds the entries as
// bytes: RootTableEntry and SetRootTableEntry convert them. Undecided is
// closed without a verdict: the pass without heuristics could not decide
// the move (a doubtful or unknown answer there is no refutation), so the
// solve is cut, never "no solution".
enum class TRootTableEntry : std::uint8_t { NoMate = 0, Mate = 1, Undecided = 2, Open = 254, Doubtful = 255 };
static_assert(sizeof(TRootTableEntry) == 1);

constexpr bool IsOpen(TRootTableEntry entry) { return (static_cast<std::uint8_t>(entry) & 0x80) != 0; }
constexpr TRootTableEntry RootTableEntryOf(TNodeResult result) { return static_cast<TRootTableEntry>(result); }

// Entry k of the table; the caller holds m_csRootTable.
inline TRootTableEntry RootTableEntry(const TMultithreadedRootBoard* board, std::size_t k) {
  return static_cast<TRootTableEntry>(board->m_vecRootResults[k]);
}
// Closing an entry marks every line still searching the move answered.
inline void SetRootTableEntry(TMultithreadedRootBoard* board, std::size_t k, TRootTableEntry entry) {
  board->m_vecRootResults[k] = static_cast<std::uint8_t>(entry);
  if (IsOpen(entry)) return;
  for (TSearchStatePlain* line : board->m_apLinesOnMoves)
    if (line != nullptr && line->m_Thread.m_ucRootMoveSlot == k + 1) MarkRootMoveAnswered(*line, true);
}

inline constexpr int MAX_ROOT_WORKERS = 64;
static_assert(std::tuple_size_v<decltype(TRootBoard::m_apLinesOnMoves)> == MAX_ROOT_WORKERS);

// Worker results (m_nResult).
inline constexpr std::int32_t ROOT_WORKER_RUNNING = 0;
inline constexpr std::int32_t ROOT_WORKER_FOUND = 1;
inline constexpr std::int32_t ROOT_WORKER_NONE = 2;

// How the workers wake the driver: when one ends, and when the last open
// root move is decided (the workers still on it, helpers searching on,
// would end only once the driver stops them). The driver waits for either
// and polls only as a guard.
struct TRootWorkersSignal {
  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  // Made after the change the driver's wait reads: the mutex between them
  // lets no driver that is about to wait miss it.
  void Wake() {
    { const std::lock_guard lock(m_Mutex); }
    m_Changed.notify_all();
  }
};

// One worker of the driver, owned by the driver; the root board lists it
// while the driver runs.
struct TFindMateRootThreadParams : TRootWorker {
  TChessboard* m_pBoard = nullptr;  // owned: a copy of the driver's board with a cloned context
  TMultithreadedRootBoard* m_pDriver = nullptr;
  std::uint8_t m_ucIndex = 0;
  bool m_bLogMoves = false;
  std::int32_t m_nPriority = 0;  // the problem's thread priority, taken by the thread at its start
  // Written by the worker, read by the driver after the thread has ended.
  std::atomic<std::int32_t> m_nResult{ROOT_WORKER_RUNNING};
  TMoveVector m_vecFound;  // the root moves this worker proved, in the order found
  // What the worker threw; the driver throws it again once every thread
  // has ended, so that the solve ends with an error and not with "no mate".
  std::exception_ptr m_pException;
  TRootWorkersSignal* m_pSignal = nullptr;
  std::atomic<bool> m_bEnded{false};
  TWorkerThread m_hThread;

  // The found list empty (not unique), the result 0, the board a copy of the
  // driver's with a clone of its search context. Throws when memory runs out.
  explicit TFindMateRootThreadParams(TMultithreadedRootBoard* driver);
  ~TFindMateRootThreadParams();
  TFindMateRootThreadParams(const TFindMateRootThreadParams&) = delete;
  TFindMateRootThreadParams& operator=(const TFindMateRootThreadParams&) = delete;
};

// (board, plies, found keys, automatic thread count) -> 1 a key was found
// (the one needed in first-solution mode, at least one in all-solutions
// mode); 0 none, also after a stop or the time limit; 127 a required
// heuristic is missing after the preparation; -n a proposal of n threads,
// nothing searched. Throws ChessException "Out of memory." when the thread
// arrays cannot be had, and whatever a worker threw, after every worker has
// ended. The instances: who drives the solve, and whether the moves log is
// written.
enum class TRootDriver : std::uint8_t { Console, MainWindow };
enum class TRootMovesLog : std::uint8_t { Off, Written };
template <TRootDriver Driver, TRootMovesLog MovesLog>
std::int8_t FindMateRootMultithreaded(TMultithreadedRootBoard* board, int plies, TMoveVector* found, bool autoThreads);

using TFindMateRootMultithreadedProc = std::int8_t (*)(TMultithreadedRootBoard*, int, TMoveVector*, bool);
TFindMateRootMultithreadedProc SelectFindMateRootMultithreaded(bool mainWindow, bool logMoves);

// For tests: a worker left without moves helps on a held move once its
// analysis has run this many milliseconds (0: at once); -1 restores the
// default.
void SetRootHelpDelayForTesting(std::int64_t ms);
// For tests: the driver's guard poll (and progress line) every this many
// milliseconds; -1 restores the default second.
void SetRootPollStepForTesting(std::int64_t ms);

// Some move of the table is still open; takes m_csRootTable.
bool AnyRootMoveOpen(TMultithreadedRootBoard* board);

// The thread procedure of a worker; the argument is its record. Nothing is
// thrown out of it.
void FindMateRootThreadProc(void* params);
// The worker's body; its result is left in m_nResult.
template <bool LogMoves>
void FindMateRootWorker(TFindMateRootThreadParams* params);

// How far the open root moves have been analysed to an end: the smallest
// taken count (less the busy count) of an open move; 255 when none is open.
std::uint8_t MinFinishedAnalyses(TMultithreadedRootBoard* board);

// A worker that started under SH_SEASNAKE steps to its next level only once
// the open moves analysed least have an analysis that ended
// (MinFinishedAnalyses not 0): the pattern is tried on them before any move
// is tried without it.
// The wait also ends on a request for the root's move, on a first solution
// (nothing is relaxed then) and once no other worker runs (nothing else
// could end an analysis): true, the worker goes on. A stop aimed at the
// worker or the time limit ends it at once: false, the worker ends.
bool WaitForFinishedAnalyses(TFindMateRootThreadParams* worker);

// "<number>[(m)]... <seconds> sec(s)...     \r"
void FormatRootProgressLine(char* text, std::size_t size, std::uint32_t problemNumber, bool mirrored,
                            std::uint32_t seconds);
