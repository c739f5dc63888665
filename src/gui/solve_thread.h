#pragma once
// The window's solving thread for the start position of a problem: it runs
// the solve off the GUI thread and hands its result back to the GUI thread,
// which reports it (status line, program log, boxes, the key move played on
// the board). The engine thread never paints and never waits for the GUI
// thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "board/move.h"
#include "gui/busy_indicator.h"

struct TChessProblem;

// What the window keeps of the solves it starts.
struct TSolvingState {
  // The key moves of the last solve of the shown problem.
  std::vector<TMove> m_FoundKeyMoves;
  // 1 from the start of a solve of the shown problem until its result is shown.
  std::atomic<std::uint8_t> m_bShownProblemSolving{0};
  // 1 while the shown problem's clock runs.
  std::atomic<std::uint8_t> m_bClockRunning{0};
  // The mode of the last StartSolving: 0 normal, 1 brute force, 2 hybrid.
  std::uint8_t m_ucBruteForceMode = 0;
  // One-shot flag for the next solve, set when an interrupted analysis is
  // resumed: do not ask about the engine's thread-count proposal. (That the
  // solve keeps the auto-save files is the session's mark.)
  std::atomic<std::uint8_t> m_bSkipThreadProposalOnce{0};
  // Set while the temporary register is emptied before a solve; the register
  // counter is drawn meanwhile even though the problem is busy.
  std::atomic<std::uint8_t> m_bClearingTempRegister{0};
  // Set while a defence-analysis, position-analysis or solving thread runs.
  std::atomic<std::uint8_t> m_bAnalysisThreadRunning{0};
  // 1 while the engine chooses its move in a move task.
  std::atomic<std::uint8_t> m_bMoveTaskRunning{0};
  // The longest a solve may run, in seconds; -1 none (the quick regression
  // test sets it for its length).
  std::atomic<std::int64_t> m_llSolveTimeLimit{-1};
};

TSolvingState& SolvingState();

// Starts SolveProblemThread for the problem's start position with a stack
// of max(plies x 2048 bytes, 1 MiB). The problem must be marked busy, its
// pass prepared and its control block set running. False, with the failure
// reported in the status line and the program log, when no thread could be
// started.
bool StartSolveProblemThread(TChessProblem* problem, bool allSolutions, std::uint8_t bruteForceMode,
                             bool storedResultMode);

// The stack of a solving thread for a line of `plies` plies.
std::size_t SolverStackBytes(int plies);

// Whether a solving or analysis thread of the window still runs for the
// problem (its result not yet handed over).
bool IsSolveRunning(std::int32_t problemId);
bool AnySolveRunning();

// Wakes the waits of WaitWhileServingEvents: a thread has ended.
void WakeSolveWaiters();
// The results of ended threads are being dropped (the window goes away).
bool SolveResultsDropped();

// Serves the window's events until `done` holds; woken whenever a solving
// thread ends. GUI thread; it never spins: it sleeps in the event loop.
void WaitWhileServingEvents(const std::function<bool()>& done);

// For its length the GUI thread waits for stopped solving threads to end:
// meanwhile the engine's boxes wait (ShowAfterStopWaits) and its questions
// are answered without one (IsWaitingForStop), so that a thread the GUI
// thread waits for never waits for the user, and the stop wins. GUI thread.
class TStopWait {
 public:
  TStopWait();
  ~TStopWait();
  TStopWait(const TStopWait&) = delete;
  TStopWait& operator=(const TStopWait&) = delete;
};
bool IsWaitingForStop();
// Shows the box now, or once the stop waits are over. GUI thread.
void ShowAfterStopWaits(std::function<void()> box);

// Waits (serving events) until every solving thread has ended and joins
// them; the stops must have been set. With `report` false the results are
// dropped (the window goes away).
void WaitForSolvingThreads(bool report);
