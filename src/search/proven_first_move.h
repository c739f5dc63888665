#pragma once
// A search thread whose line starts with a key the root has proven since
// the line began stops that line: nothing it still finds could change the
// key. The keys are those of the problem's hint-move queue, lent for a
// solve for all solutions, to which the root publishes each key once its
// own record holds the key decided. The stop goes through the control
// block, aimed at the thread's own slot; the thread lowers it again once its
// line has unwound, and the line's answers, resting on that stop, are never
// used (IsSearchInterrupted).

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// The board's hint-move queue; null without a problem or outside a pass
// that lends one.
inline THintMoveQueue* HintMoveQueueOf(const TChessboard* board) {
  const TChessProblem* problem = ProblemOf(board);
  return problem != nullptr ? problem->m_pHintMoveQueue.load(std::memory_order_acquire) : nullptr;
}

// The first move of the board's line (the root move its thread searches)
// stands in the hint-move queue. A scheduler level's worker, which searches
// under the slot of the thread it works for, leaves the rule to that thread
// (false): only a slot's own thread may raise and lower its stop.
bool IsFirstMoveOfLineProven(const TChessboard* board);

// Stops the board's line: a stop aimed at its thread's slot, raised unless
// a stop for the slot (or every thread) is in force already, marked in the
// context (m_bSelfStopRequested) when this thread raised it. Waits while
// another slot's stop is in force, since that thread lowers it as soon as
// its own line has unwound. True when the line is stopped (or its thread
// told to leave); false when a pause or a manual request of the user is in
// force, which the line then serves as any other.
bool StopLineOfProvenFirstMove(TChessboard* board);

// At the top of a thread's search (a root worker after its analysis, a
// level worker after its node): the stop the thread raised for its own
// slot goes, unless something else was set since.
void LowerOwnStop(TChessboard* board);
