#pragma once
// The clock of each problem being solved: the running time of its solve,
// kept per problem in a TSolveStopwatch and shown in the clock box while
// the problem is the one displayed. The solve reads the same stopwatch for
// the time it reports, so the clock and the result never disagree; the
// clock stands while the solve is paused or the engine waits for an answer.

#include <cstdint>
#include <memory>
#include <string>

#include "session/solve_stopwatch.h"

// The problem's clock reads 0 again, with a stopwatch of its own; a clock
// that runs goes on running. From any thread.
void ResetProblemClock(std::int32_t problemId);
// Starts or stops the problem's clock (a stop holds its stopwatch, a start
// releases that hold; asking for the state it has changes nothing). From
// any thread; the box is repainted from the GUI thread.
void SetProblemClock(std::int32_t problemId, bool on);
bool IsProblemClockRunning(std::int32_t problemId);
// The stopwatch behind the problem's clock; null for a problem that never
// had a clock.
std::shared_ptr<TSolveStopwatch> ProblemStopwatch(std::int32_t problemId);
// The whole seconds counted so far; -1 for a problem that never had a clock.
std::int64_t ProblemClockSeconds(std::int32_t problemId);
// "m:ss" below an hour, else "h:mm:ss".
std::string FormatClockText(std::int64_t seconds);
// Every clock stops and forgets its time (a new window).
void ResetAllProblemClocks();
