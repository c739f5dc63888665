#pragma once
// The one-move evaluations of White's first moves that the root preparation
// keys its list by, and the preparation's poll of a stop.
//
// A long problem's evaluations take seconds on one thread, before any
// worker starts. Where the solve has several threads the moves are shared
// among that many threads, each on a copy of the root board with a clone of
// its search context. An evaluation reads the board, its move and exact
// register verdicts only, so each move's result is the one the serial loop
// finds; what the serial loop leaves behind on the root's context (the
// evaluation probe depth of the last move, which the search reads) is put
// back as the serial loop leaves it.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "board/move.h"
#include "board/move_evaluation.h"

struct TRootMoveEvaluation {
  TMoveEvaluation m_Evaluation;      // its board pointer is gone with the copy that made it
  int m_nAnswers = -1;               // the evaluation's result: the answer count, -1 the move cannot be made
  std::uint16_t m_usProbeDepth = 0;  // the probe depth the evaluation left on its line
};

// The preparation meets a stop and the time limit as the search does: a
// root that prepares for seconds must end there, before any worker starts,
// and not after. True when the solve is stopped for every thread; at the
// deadline the preparation stops it itself, whoever else watches the clock.
bool IsRootPreparationStopped(const TChessboard* board);

// Evaluates moves[0..count) on the root board (quick and deep as the
// preparation asks) into out, in the moves' order, on up to `threads`
// threads (1: on the board itself, one move after the other). False when
// the solve was stopped first: out is then incomplete. Throws what an
// evaluation threw, once every thread has ended; ChessException "Out of
// memory." when the copies cannot be had.
bool EvaluateRootMoves(TChessboard* board, const TMove* moves, int count, bool quick, bool deep, int threads,
                       std::vector<TRootMoveEvaluation>& out);

// For tests: the driver's root moves are evaluated on this many threads
// instead of its own count; 0 restores its count.
void SetRootEvaluationThreadsForTesting(int threads);
// The threads that evaluate the board's root moves: the driver's threads
// for its own board of a long problem (before they start as its workers),
// one for every other root (a serial solve, a short problem, a preparation
// nested in another).
int RootEvaluationThreads(TChessboard* board);
