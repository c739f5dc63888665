#pragma once
// The busy indicator: while any solving thread runs, the window's large
// icon turns green and its small icon (and the tray icon) turns, one frame
// every 100 ms; when the last one ends the icons go back, amber when a solve
// was left paused. GUI thread only.

#include <atomic>
#include <cstdint>

// Solving threads that run (not paused) and those paused as a whole.
struct TBusyThreadCounts {
  std::atomic<std::int32_t> m_nRunning{0};
  std::atomic<std::int32_t> m_nPaused{0};
};
TBusyThreadCounts& BusyThreadCounts();

// 1 a thread starts, 0 a thread ends, -1 every thread of a problem pauses,
// 2 they resume.
void SetBusyIndicator(int event);

// A problem's solve paused as a whole, or no longer: the indicator is told
// once for each change (-1 and 2), whatever the engine did with the pause
// meanwhile, so that its counts stay true. GUI thread.
void SetProblemPausedIndicator(std::int32_t problemId, bool paused);
bool IsProblemPausedIndicator(std::int32_t problemId);

// The icons the window shows now (numbers of program_icons.h), and whether
// the small icon turns.
int ShownLargeIcon();
int ShownSmallIcon();
bool IsBusyIconTurning();

// The window's icons at start and after a reset: the program's own.
void ResetBusyIndicator();
