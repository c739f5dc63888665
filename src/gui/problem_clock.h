#pragma once
// The one-second clock of each problem being solved: its seconds are kept
// per problem, tick on the GUI thread and are shown in the clock box while
// the problem is the one displayed.

#include <cstdint>
#include <string>

// The seconds of the problem become 0. From any thread.
void ResetProblemClock(std::int32_t problemId);
// Starts or stops the problem's ticking. GUI thread; from another thread
// the change is queued to it.
void SetProblemClock(std::int32_t problemId, bool on);
bool IsProblemClockRunning(std::int32_t problemId);
// The seconds counted so far; -1 for a problem that never had a clock.
std::int64_t ProblemClockSeconds(std::int32_t problemId);
// "m:ss" below an hour, else "h:mm:ss".
std::string FormatClockText(std::int64_t seconds);
// Every clock stops and forgets its seconds (a new window).
void ResetAllProblemClocks();
