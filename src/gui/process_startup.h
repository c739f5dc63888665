#pragma once
// The program's start, main loop and shutdown: single-instance check,
// settings, thread levels, the program log, crash recovery, the main window
// and the start-up thread, then the event loop until the window closes.

class QApplication;

// Runs the program; returns the exit code (0 after a normal close).
int RunProgram(QApplication& application);
