#pragma once
// The root of a solve in one thread: White's first moves tried one by one
// as key-move candidates over a sequence of passes (a quick pass that only
// asks the registers and the short-mate tests, passes under the special
// heuristics, a pass without them). A key move is reported only when White
// mates within the plies against every Black defence.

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
// its squares and counts as on entry.
std::int8_t FindMateRoot(TChessboard* board, int plies, TMoveList* foundMoves, bool allowThreadRequest,
                         bool resetRegister);

// The quick pass's test of one root move, on the board after it (Black to
// move): every Black reply is answered by the registers or by a mate in
// one, two or three moves within the plies. A reply that make-move
// declares doubtful ends the test without proof.
bool IsRootMoveProvenQuickly(TChessboard* child);
