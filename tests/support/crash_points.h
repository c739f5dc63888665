#pragma once
// Kills a save at any step of its file operations, as a kill of the process
// would: the save runs in a child process whose step hook ends the process
// (no clean-up, no destructors) just before the k-th step. Running it for
// k = 1, 2, ... until the save completes shows every state the disk can be
// left in.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "platform/atomic_file.h"

namespace crash_points {

// The child's exit code when the hook ended it.
inline constexpr int KILLED_EXIT_CODE = 77;
inline constexpr int FAILED_EXIT_CODE = 78;

inline int& StepsLeft() {
  static int steps = 0;
  return steps;
}

inline void KillAtStep(TFileStep /*step*/, const std::string& /*path*/) {
  if (--StepsLeft() == 0) _exit(KILLED_EXIT_CODE);
}

enum class TOutcome { Killed, Completed, Failed };

// Runs `save` in a child process killed before its k-th file step (k >= 1).
// The child's result tells whether the save itself reported success.
inline TOutcome RunKilledAtStep(int k, const std::function<bool()>& save) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    StepsLeft() = k;
    SetFileStepHook(&KillAtStep);
    const bool saved = save();
    _exit(saved ? 0 : FAILED_EXIT_CODE);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return TOutcome::Failed;
  switch (WEXITSTATUS(status)) {
    case KILLED_EXIT_CODE:
      return TOutcome::Killed;
    case 0:
      return TOutcome::Completed;
    default:
      return TOutcome::Failed;
  }
}

// Calls `check(k, outcome)` after the save was run killed at step k, for
// every k up to the first run that was not killed; `reset` restores the
// state before each run. Returns the number of steps the save takes.
inline int ForEveryCrashPoint(const std::function<void()>& reset, const std::function<bool()>& save,
                              const std::function<void(int, TOutcome)>& check) {
  constexpr int MAX_STEPS = 200;
  for (int k = 1; k <= MAX_STEPS; ++k) {
    reset();
    const TOutcome outcome = RunKilledAtStep(k, save);
    check(k, outcome);
    if (outcome != TOutcome::Killed) return k - 1;
  }
  return MAX_STEPS;
}

}  // namespace crash_points
