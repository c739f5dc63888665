#pragma once
// The start-up thread: loads the collection to show (the auto-saved copy of
// an interrupted analysis the user chose to resume, whatever the command
// line names; else the command line's, or the default collection),
// builds the status text, the accelerators and the menus, waits until the
// window has been painted and hands the window over to the normal flow.
// The file work runs on the thread; everything that touches widgets runs on
// the GUI thread, which keeps pumping events meanwhile. Also the reload of
// the open collection after another program changed it.

#include <atomic>
#include <cstdint>
#include <thread>

class TMainWindow;

// Starts the thread; its handle is kept but nothing waits on it except the
// end of the process (and tests).
void StartStartupThread(TMainWindow* window);

// Waits for the start-up thread to end (tests and shutdown).
void JoinStartupThread();

// Re-reads the open collection; a failure keeps the collection as it was,
// marks the shown problem changed and shows the error. GUI thread.
void ReloadProblemFile();

// m = MaxMemRatioForTempReg x physical MiB / 100; every problem of the
// collection whose limit differs takes the ratio and the limit into its
// settings, and its temporary register the new quota. GUI thread, while no
// solve runs.
void ApplyTempRegMemoryRatio();
