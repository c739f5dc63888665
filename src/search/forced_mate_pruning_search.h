#pragma once
// The forced-mate search that the per-reply special-heuristic checks ask
// after a Black reply: White forces mate quickly with forcing candidates
// only (level 3 of the plain series, raised where the line nearly repeats),
// Black's replies graded by the forced-mate reply scorer, the temporary
// register read and written, a quicker-mate probe at the top of every node.
// It runs on the calling thread; the multithreading level it could hand
// its moves to is reached only with limits its callers never pass.

#include <cstdint>

#include "board/chessboard.h"
#include "search/find_mate.h"

// The limit the pruning checks pass: 4 moves (7 plies).
inline constexpr std::uint16_t PRUNING_FORCED_MATE_LIMIT = 4;

// White to move; the limit in moves (plies 2 x limit - 1). Mate when White
// forces mate within those plies and the plies left, else no mate (also
// after a stop). A repetition on the line is never taken for a mate. After a stop
// or a manual-control request aimed at the thread the answer counts for
// nothing (IsSearchInterrupted): it only unwinds the line.
TNodeResult FindForcedMateForPruningChecks(TChessboard* board, std::uint16_t limit);
