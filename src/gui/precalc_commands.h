#pragma once
// The window's precalculation of the shown position's material class
// (command 172): the questions on the GUI thread, the generation on a
// worker of its own so that the window stays live, and its result in a box
// or the status line. One at a time. GUI thread only.

// Starts the precalculation for the shown problem's start position.
void StartPrecalculation();

bool IsPrecalculationRunning();

// Cancels a running precalculation and waits (serving events) until its
// worker has ended; its last complete pass stays saved for a resume.
void StopPrecalculation();
