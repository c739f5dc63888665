#pragma once
// The root of a solve in one thread with the moves log: the root solve's
// loop (SolveProblemRoot) in its logging instance.

#include <cstdint>

#include "board/chessboard.h"
#include "problem/chess_problem.h"
#include "search/solve_problem_root.h"

// The board carries the problem and the thread's search context; plies are
// stored as its plies remaining. foundMoves (may be null, may hold moves
// already) receives the proven key moves, each once. Returns 1 when a key
// move was proven (or the found moves already met a stop rule), 0 when
// none was, 127 when the solve requires a heuristic the root's SH_ word
// lacks, -n for a thread request of n threads. On return the board holds
// its squares and counts as on entry. As SolveProblemRoot with
// (stopBeforeFreePass 0, autoThreads allowThreadRequest, freshRegister
// resetRegister, prepareOnly 0, reportEnd 1, startMode 1).
std::int8_t FindMateRoot(TChessboard* board, int plies, TMoveList* foundMoves, bool allowThreadRequest,
                         bool resetRegister);

// The quick pass's test of one root move, on the board after it (Black to
// move): every Black reply is answered by the registers or by a mate in
// one, two or three moves within the plies. A reply that make-move
// declares doubtful ends the test without proof. The board has a ply left
// for the replies (the root asks only with more than one).
bool IsRootMoveProvenQuickly(TChessboard* child);

// The passes over the root moves the solve expects (the progress
// percentage's divisor besides the root moves): the heuristics' relaxation
// steps, the pass without heuristics when it runs, and the pass with them
// when the board has any. Both root drivers set it once their moves are
// prepared.
void SetExpectedPassCount(TChessProblem* problem, const TChessboard* board);
