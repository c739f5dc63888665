#pragma once
// When the generic node searches its candidates in parallel. Near the root,
// within the problem's first multithreading levels, it hands its whole list
// to a multithreading level and returns the level's answer; beyond those
// levels a deep node may open a scheduler level whose workers search its
// moves while the node walks the list.

#include <cstdint>

#include "board/chessboard.h"

// No node with fewer plies left hands its list off or opens a scheduler
// level.
inline constexpr int kFewestParallelPlies = 11;

// The multithreading rule, asked once the candidate list is ready: count
// candidates, more pieces to come from the piece-by-piece generation, and
// whether the node took a list handed over to it.
bool ShouldHandOffToMultithreadingLevel(const TChessboard* board, int count, bool morePieces, bool tookHandedOverList);

// The scheduler rule, asked when the node searches serially; flagged is
// the number of moves the White candidate filter marked.
bool ShouldOpenSchedulerLevel(const TChessboard* board, int flagged);

// At most this many scheduler levels are open on one thread at a time.
inline constexpr int kMaxSchedulerLevelsPerThread = 12;

// Under the thread's level lock: fewer than the most scheduler levels are
// registered on the board's thread, so the node may open one.
bool HasRoomForSchedulerLevel(const TChessboard* board);
