// The solve's stopwatch: running time only, with nested holds for pauses
// and questions, and a stop after which nothing changes it.

#include <gtest/gtest.h>

#include "session/solve_stopwatch.h"

namespace {

// One call on the watch with the clock reading in milliseconds passed to it, so a case can span
// many seconds without the test waiting.
struct TStep {
  enum TKind { Release, Hold, Restart, Stop } kind;
  std::uint64_t at;
};

// The watch is read once, at readAt, after all the steps; a watch still running then also counts
// the time since its last release.
struct TStopwatchCase {
  const char* name;
  std::vector<TStep> steps;
  std::uint64_t readAt;
  std::uint64_t expected;
};

// Plays the steps in order on the caller's watch, which can be read or stopped again afterwards.
// Returns what the last Stop step gave, or 0 if there was none.
std::uint64_t Play(TSolveStopwatch& watch, const std::vector<TStep>& steps) {
  std::uint64_t stopped = 0;
  for (const TStep& step : steps) {
    switch (step.kind) {
      case TStep::Release:
        watch.Release(step.at);
        break;
      case TStep::Hold:
        watch.Hold(step.at);
        break;
      case TStep::Restart:
        watch.Restart(step.at);
        break;
      case TStep::Stop:
        stopped = watch.Stop(step.at);
        break;
    }
  }
  return stopped;
}

}  // namespace

TEST(SolveStopwatch, CountsOnlyTheTimeItRuns) {
  const TStopwatchCase cases[] = {
      {"never started", {}, 5000, 0},
      {"running", {{TStep::Release, 1000}}, 3500, 2500},
      // 5.3 s running, 21 s paused, 5.3 s running.
      {"paused between two runs", {{TStep::Release, 0}, {TStep::Hold, 5300}, {TStep::Release, 26300}}, 31600, 10600},
      // A question during a pause: running again only once both are over.
      {"question during a pause",
       {{TStep::Release, 0}, {TStep::Hold, 1000}, {TStep::Hold, 2000}, {TStep::Release, 3000}},
       9000,
       1000},
      {"question answered after the pause ended",
       {{TStep::Release, 0}, {TStep::Hold, 1000}, {TStep::Hold, 2000}, {TStep::Release, 3000}, {TStep::Release, 4000}},
       9000,
       6000},
      {"a release without a hold changes nothing",
       {{TStep::Release, 0}, {TStep::Release, 500}, {TStep::Hold, 1000}},
       9000,
       1000},
      {"restart while running", {{TStep::Release, 0}, {TStep::Restart, 4000}}, 6000, 2000},
      {"stopped", {{TStep::Release, 0}, {TStep::Stop, 2500}}, 9000, 2500},
      {"nothing moves it after the stop",
       {{TStep::Release, 0},
        {TStep::Stop, 2500},
        {TStep::Hold, 3000},
        {TStep::Release, 3100},
        {TStep::Release, 3200},
        {TStep::Restart, 3300}},
       9000,
       2500},
  };
  for (const TStopwatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new watch: one that a case has stopped would ignore the steps of the next.
    TSolveStopwatch watch;
    Play(watch, c.steps);
    EXPECT_EQ(watch.ElapsedMs(c.readAt), c.expected);
  }
}

TEST(SolveStopwatch, StopReturnsTheFinalReading) {
  TSolveStopwatch watch;
  // A new watch stands still until its first Release.
  EXPECT_FALSE(watch.IsRunning());
  // Runs from 100 to 1100 and from 5000 to 5250: 1000 + 250 = 1250 ms, the hold between them left
  // out.
  EXPECT_EQ(Play(watch, {{TStep::Release, 100}, {TStep::Hold, 1100}, {TStep::Release, 5000}, {TStep::Stop, 5250}}),
            1250u);
  EXPECT_FALSE(watch.IsRunning());
  // A second Stop, however late, gives the first one's reading again.
  EXPECT_EQ(watch.Stop(99999), 1250u);
}
