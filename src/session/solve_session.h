#pragma once
// SolveSession: the one place where a problem is handed to the engine. It
// readies the problem for a run (register size, memory quota, start
// position, global-register and tablebase look-ups, move-order hints),
// starts the progress thread with the time limit beside the root driver,
// negotiates a thread count the engine asks to force, and returns the
// proven key moves.
//
// The window is the solve's host interface: null selects the windowless
// behaviour (the pass prepared here, the notes and the progress line
// written to the standard streams, one result line per run).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "board/chessboard.h"
#include "board/engine_settings.h"
#include "platform/engine_host.h"
#include "problem/chess_problem.h"
#include "session/solve_stopwatch.h"
#include "tablebase/solve_tablebase.h"

// Date, time and version of a result taken from the solved-positions store.
struct TStoredAnswer {
  std::uint32_t m_uiDate = 0;     // yyyymmdd as a decimal number
  std::uint32_t m_uiTime = 0;     // hh * 10000 + mm * 100 + ss
  std::uint32_t m_uiVersion = 0;  // the program's revision; the running one is not shown
  std::uint32_t m_uiFourth = 0;   // copied with them
};

// Tells whether the regression test is still on (it zeroes the problem's
// clock too).
using TRegressionCheck = bool (*)(std::int32_t problemId);

// The arguments of SolveSession after the problem and the result list, in
// their order; the time limit is the solve's own (seconds, -1 none).
struct TSolveSessionArgs {
  IEngineHost* m_pWindow = nullptr;     // the main window's host; null: windowless
  std::uint64_t* m_pElapsed = nullptr;  // out: milliseconds of the run
  bool m_bStoredResultMode = false;     // take the result from the solved-positions store when it has one
  TStoredAnswer* m_pAnswer = nullptr;   // out: header of a stored result
  // The solve's running time, whose reading gives the elapsed time: held
  // here while the engine's question waits for the user, and by the caller
  // while it pauses the solve (the window's clock shows it). Null: the
  // session times itself.
  TSolveStopwatch* m_pStopwatch = nullptr;
  std::uint32_t m_uiRequiredHeuristics = 0;
  bool m_bRegression = false;
  // The engine's proposal of another thread count is taken without asking
  // (the solve that resumes an interrupted analysis).
  bool m_bAcceptThreadProposal = false;
  TRegressionCheck m_pfnRegressionCheck = nullptr;
  // out: 1 when the run was cut short (m_pCut) and not by the user's stop:
  // the time limit, in practice.
  std::atomic<std::uint8_t>* m_pTimeLimitHit = nullptr;
  // out: 1 when the run ended with something asked left unproven: a root
  // move undecided after a stop, nothing searched. Read from what the
  // engine did, never from a clock.
  std::atomic<std::uint8_t>* m_pCut = nullptr;
  std::int64_t m_llTimeLimitSeconds = -1;
  // The tick the time limit counts from; 0: this call's start. The phases
  // of a brute-force run share their first phase's.
  std::uint64_t m_ullDeadlineStartTick = 0;
  // Tests: the progress watch starts this many milliseconds late, as on a
  // loaded machine; the deadline does not move with it.
  std::uint32_t m_uiWatchStartDelayMs = 0;
  // The settings snapshot of this solve; null keeps the problem's copy.
  const TEngineSettings* m_pSettings = nullptr;
  // Milliseconds credited to the time limit (the heuristics dialog's open
  // time); read by the progress watch.
  std::atomic<std::uint64_t>* m_pCreditedMs = nullptr;
  // Where the line of a windowless run goes; null: the standard output.
  void (*m_pfnRunLine)(const std::string& line) = nullptr;
  // The online tablebase of the run; without a service nothing is asked.
  // Its answers may only rule out root moves (tablebase/root_move_filter.h).
  TSolveTablebase m_Tablebase;
};

// Solves the problem: the proven key moves into result (emptied first), also
// returned. With a window the caller has prepared the pass (PrepareSolvePass)
// already; a windowless or regression run is prepared here. Never throws on its own; a bad start position
// (ChessException) and the engine's exceptions pass through, after the progress thread was joined and the problem's
// per-call fields restored.
TMoveList SolveSession(TChessProblem* problem, TMoveList& result, const TSolveSessionArgs& args);

// The progress thread's arguments; the stop flag is written before the
// condition variable is signalled.
struct TSolveProgressWatch {
  TChessProblem* m_pProblem = nullptr;
  bool m_bWindow = false;
  std::uint32_t m_uiStartDelayMs = 0;
  std::atomic<std::uint8_t> m_bStop{0};
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
};

// The body of the progress thread: stops the run (state 3, target -1) once
// the solve's deadline has passed, unless every thread is paused; without a
// window writes "<id>... <n> sec(s)...     \r" to the error stream each
// second.
void SolveProgressWatch(TSolveProgressWatch& watch);

// The progress thread of a search: SolveProgressWatch on a thread of its
// own while this lives; stopped and joined when it goes, also when an
// exception leaves its owner.
class TSolveProgressThread {
 public:
  TSolveProgressThread(TChessProblem* problem, bool window, std::uint32_t startDelayMs);
  TSolveProgressThread(const TSolveProgressThread&) = delete;
  TSolveProgressThread& operator=(const TSolveProgressThread&) = delete;
  ~TSolveProgressThread() { Stop(); }

  void Stop();

 private:
  TSolveProgressWatch m_Watch;
  std::thread m_Thread;
};

// Stores the tick in the problem's solve-start tick and returns it.
std::uint32_t MarkSolveStartTick(TChessProblem* problem);

// Reflects the position left to right and re-derives the board; a board of a
// problem also gets the problem's store and sort indications reflected.
// True when neither side has a castling setup.
bool MirrorBoard(TChessboard* board);

// A king with a rook on its first rank stands where a castling may be
// possible, for either side and either orientation of the board.
bool HasCastlingSetup(const TChessboard* board);

// File f becomes 7 - f; 255 (none) stays.
std::uint8_t MirrorSquare(std::uint8_t square);

inline constexpr const char* REGRESSION_LOG = "RegressionTest.log";

// Appends the text to "RegressionTest.log" in the folder of the program's
// logs (RegisterLogDirectory); nothing when it cannot be opened.
// The text is also handed to the echo, when one is set.
void WriteRegressionLogLine(const TChessProblem* problem, const std::string& text);
// The console's copy of the log; null: none.
void SetRegressionLogEcho(void (*echo)(const std::string& text));

// A move of White's on the start board in the program's notation: figure
// letter, squares, ':' for a capture, "0-0" for castling.
std::string MoveNotation(const TChessboard* start, TMove move);

// "1. Qa3-a4" style numbered moves of White's on the start board, each
// followed by a line break when asked (and one line break first); into the
// buffer when given, else to stdout.
void PrintNumberedMoves(const TChessboard* start, const TMoveList& moves, bool lineBreaks, std::string* buffer);
