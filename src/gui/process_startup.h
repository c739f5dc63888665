#pragma once
// The program's start, main loop and shutdown: single-instance check,
// settings, thread levels, the program log, crash recovery, the main window
// and the start-up thread, then the event loop until the window closes.

#include <string>

class QApplication;
class TMainWindow;

// The steps before the window: the working directory, the command line and
// the module path recorded; the single-instance lock; the process priority;
// the settings and the thread-level rule; "Program opened (%s)" in the log;
// the crash-recovery question.
void InitializeProcess(const std::string& workingDirectory, const std::string& commandLine,
                       const std::string& modulePath);

// The check of an auto-save left by an analysis whose process ended.
void CheckForInterruptedAnalysis();

// Arms the watch on the open collection: a timer on the GUI thread that
// asks the collection's change notification while nothing runs.
void StartCollectionWatch(TMainWindow* window);

// One look at the collection's change notification (the timer's work).
void PollCollectionChange();

// After the event loop: "Program close (%s)" in the log.
void FinishProcess();

// Runs the program; returns the exit code (0 after a normal close).
int RunProgram(QApplication& application);
