#pragma once
// How the engine's progress reaches the progress panel: the solving threads
// report through the window's host; the report refreshes the panel's
// snapshot at most every 500 ms, and only for the problem shown. Engine
// threads never paint: the GUI thread repaints the panel from the snapshot
// on its own timer.

#include <cstdint>

struct TChessboard;
struct TChessProblem;

inline constexpr std::uint64_t PROGRESS_REFRESH_MS = 500;

// (board, null) while a search runs; (null, a thread's key) when a thread
// ends. From any thread.
void OnEngineProgress(TChessboard* board, const TChessboard* threadKey);

// A new solve (or the second phase of a run) starts on an empty panel: the
// snapshot, the thread numbers of earlier solves and the followed thread
// are dropped. GUI thread.
void ResetProgressForNewSolve();

// The problem whose progress the panel shows from now on (null: none); its
// old snapshot is dropped. From any thread.
void SetReportingProblem(const TChessProblem* problem);

// Drops the snapshot: the panel shows the status line until the next
// report. From any thread.
void ClearProgressSnapshot();

// The panel's repaint timer (GUI thread): runs every 500 ms while a solve
// runs and repaints the panel when a report refreshed the snapshot.
void StartProgressRepaintTimer();
void StopProgressRepaintTimer();
// One tick of that timer: true when it repainted.
bool RepaintProgressPanelIfRefreshed();
