#pragma once
// What the window asks of the solving threads: stopping them, and the
// question before quitting while solves run. Solving itself comes with the
// solving threads.

// Sets the stop state on every problem of the collection; waits briefly
// (300 ms) when any problem was busy.
void StopAllSolving();

// Stops the solve of the shown problem.
void StopSolving();

// Asks whether to quit while solves run; true when the program may quit.
bool ConfirmQuitWhileSolving();
