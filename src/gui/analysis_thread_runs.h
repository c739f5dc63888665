#pragma once
// The window's analysis threads (Black's defence, the position analysis,
// the move task): each runs its analysis on a thread of its own and hands
// the result to the GUI thread, which reports it (status line, boxes, the
// move played on the board). A thread never shows a box and never waits for
// the GUI thread, so a stop given while it runs ends it without a dialog.
// The searches of two analyses never overlap: they share the shown board's
// line and the window's displays.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/chessboard.h"
#include "platform/worker_thread.h"
#include "problem/chess_problem.h"

enum class TAnalysisThreadKind : std::uint8_t { Defence, Position, MoveTask };

// One analysis of the window. The thread runs m_fnWork and then sets
// m_bEnded; the GUI thread calls m_fnReport after that, and only then.
struct TAnalysisThreadRun {
  TAnalysisThreadKind m_Kind = TAnalysisThreadKind::Position;
  std::int32_t m_nProblemId = 0;
  TChessProblem* m_pProblem = nullptr;
  TChessboard* m_pBoard = nullptr;  // the analysed board, a board of the problem's line
  std::function<void(TAnalysisThreadRun&)> m_fnWork;
  std::function<void(TAnalysisThreadRun&)> m_fnReport;
  // What the work threw: a position refused by the rules (a ChessException)
  // or another failure of the engine.
  bool m_bFailed = false;
  bool m_bPositionRefused = false;
  std::string m_sError;
  std::uint64_t m_ullElapsedMs = 0;  // the work's time, less the heuristics dialog's

  std::uint64_t m_ullSerial = 0;
  std::atomic<bool> m_bEnded{false};
  TWorkerThread m_Thread;
};

// A new run of the kind on the problem's board, its work and report still
// to be set.
std::unique_ptr<TAnalysisThreadRun> NewAnalysisThreadRun(TAnalysisThreadKind kind, TChessProblem* problem,
                                                         TChessboard* board);

// Starts the run's thread with a stack for a line of `plies` plies; false,
// with the failure in the status line, when no thread could be started. The
// problem's defence or position counter of the watched threads counts the
// run until its report has run.
bool StartAnalysisThreadRun(std::unique_ptr<TAnalysisThreadRun> run, int plies);

// The window's side of the start of an analysis of the shown problem: the
// problem busy, its control running and not cancelled, its found-so-far
// text empty, the heuristics prompt installed (the dialog time counted from
// 0), its clock and the busy indicator on.
void BeginWindowAnalysis(TChessProblem* problem);
// The window's side of its end, before the result is reported: the clock
// and the indicator off, the prompt and the engine callbacks removed, the
// problem idle.
void EndWindowAnalysis(TChessProblem* problem);
// Undoes BeginWindowAnalysis when no thread could be started.
void AbandonWindowAnalysis(TChessProblem* problem);

// A run of the problem has not been reported yet.
bool IsAnalysisRunning(std::int32_t problemId);
bool AnyAnalysisRunning();
// Reports every run whose thread has ended (the wake-up of an ended thread
// may have been lost with the window's events). GUI thread.
void FinishEndedAnalysisRuns();

// The run's problem is still the one the window shows.
bool IsStillShown(const TAnalysisThreadRun& run);
