#pragma once
// The regression test of the window (commands 184 and 215): every problem
// of the open collection shown and solved in turn on a thread of its own,
// as the user would, with the lines of RegressionTest.log. The quick test
// bounds each solve to 64 seconds.

// Starts a test unless something is being solved; asks whether the mirror
// positions are solved too, and about the shown problem's unsaved changes.
void StartRegressionTest(bool quick);

// Ends a running test and waits for its thread, serving the window's
// events meanwhile (the thread drives the window). GUI thread.
void StopRegressionTest();

// The test's thread body.
void RegressionTestThread(bool mirror, bool quick);
