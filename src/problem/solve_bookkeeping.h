#pragma once
// The records that the threads of a solve keep on their problem: preferred
// first moves with their enable bits, nodes per first move, root moves with
// their boards, progress, the heuristic pairs met, and the check of the
// expected order of White's first moves.
//
// Threads: the preferred-move and root-move operations run on the thread
// that owns the root (or the single analysis thread) and take no lock;
// UpdateProgressPercent, InsertPairLocked and RecordSolvedMoveBoard may be
// called by every worker.

#include <cstdint>
#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "problem/chess_problem.h"

// What the Black-to-move half measured for one first move of an analysed
// position.
struct TFirstMoveRecord {
  TMove m_Move;
  std::int64_t m_llNodes;
  std::uint32_t m_uMilliseconds;
  // Set in defence analysis when the temporary register already knows a
  // short mate after the move.
  std::uint8_t m_bShortMateKnown;
};

// A move already in the list keeps a cleared bit cleared (a disabled move
// stays disabled), else its bit becomes `enable`; a move beyond the bit
// vector is left alone. A new move is appended with a bit of `enable` (the
// bit vector first cut or padded to the moves).
void SetPreferredMoveEnabled(TChessProblem* problem, TMove move, bool enable);
// Erases an enabled preferred move with its bit; false when the move is
// absent, beyond the bit vector or disabled.
bool RemoveEnabledPreferredMove(TChessProblem* problem, TMove move);
// The move becomes the first preferred move, held once; every entry keeps its
// enable bit (a listed move brings its own, a new one comes with a clear bit,
// entries that had none get clear bits).
void PushPreferredMoveFront(TChessProblem* problem, TMove move);
// From the records of the first moves, in the order the node examined them:
// fills the nodes per first move and enables one preferred first move (the
// first after r0 that no short mate is known for, else the one with most
// nodes; the slowest one when every move was cheap). Only when there are
// records and no preferred first moves yet.
void BuildPreferredFirstMoves(TChessProblem* problem, const std::vector<TFirstMoveRecord>& records);

// A key was proven at the root board: the first-move statistics keep, under
// the move that led to the board (the first move of the line above it, as a
// defence analysis of that position meets it), what solving the board cost,
// the positions the solve has visited so far, when that ranks higher than
// the count kept for the move. A board at the top of its line records
// nothing. Any root worker may call it: it takes the statistics' lock.
void RecordSolvedMoveBoard(TChessProblem* problem, const TChessboard* board);

// Counts one work unit and recomputes the percentage count x 100 / (factor x
// total); nothing in defence analysis or a position analysis with progress
// off. The percentage is left as it is while factor or total is 0.
void UpdateProgressPercent(TChessProblem* problem);
// Records the (SH_ word, heuristics key) pair; a new pair adds one to the
// progress total.
void InsertPairLocked(TChessProblem* problem, std::uint32_t shWord, std::int32_t heuristicsKey);

inline void SetFirstSolutionFound(TChessProblem* problem) {
  problem->m_bFirstSolutionFound.store(1, std::memory_order_relaxed);
}
inline bool GetStopOnFirstSolutionRelax(const TChessProblem* problem) {
  return problem->m_bStopRelaxOnFirstSolution != 0;
}
inline void SetRegisterProbeUsed(TChessProblem* problem) {
  problem->m_bRegisterProbeUsed.store(1, std::memory_order_relaxed);
}

// Stores the root move with the board after it (made on the board's next ply
// slot; the board itself for a null move) and its data, replacing an entry
// of an equal move. False, and nothing stored, when the move cannot be made.
bool RecordRootMove(TChessProblem* problem, const TChessboard* board, TMove move, const TRootMoveData& data);
bool HasNullRootMove(const TChessProblem* problem);
bool HasRootMove(const TChessProblem* problem, TMove move);

// Checks White's first moves against the expected order (mirrored while the
// problem is): the first expected move that is missing or out of place is
// marked (64 on both squares) and the search stopped (3, -1); with
// EXPECTEDSORTWHITEMOVESONLY the search is stopped in any case. Runs on the
// root thread before the workers start, so it writes the state without the
// spin lock.
void CompareExpectedSortWhiteMoves(TChessProblem* problem, const TMove* moves, int count);
// "ExpectedSortWhiteMoves failed: move " and the 1-based position of the
// first marked expected move, which is unmarked; empty when none is marked.
std::string CheckExpectedSortWhiteMoves(TChessProblem* problem);
