#pragma once
// The root loop shared by the root solve and its moves-log twin: the same
// steps, the logging instance also writing the moves log. The two
// instances are made in find_mate_root.cpp and nowhere else.

#include <cstdint>

#include "board/chessboard.h"
#include "problem/chess_problem.h"
#include "search/root_entry.h"

// The serial root's options besides its entry's (SolveProblemRoot's
// arguments of those names).
struct TRootSolveOptions {
  TRootRequest m_Entry;
  bool m_bStopBeforeFreePass = false;
  bool m_bReportEnd = false;
  // Only the passes of the one-colour trial run, none when it cannot start:
  // the driver's trial before its workers take the board with the bishop.
  bool m_bTrialOnly = false;
};

// Results as SolveProblemRoot's; solutions as there.
template <bool LogMoves>
std::int8_t RunRootSolve(TChessboard* board, const TRootSolveOptions& options, TMoveList* solutions);

extern template std::int8_t RunRootSolve<false>(TChessboard*, const TRootSolveOptions&, TMoveList*);
extern template std::int8_t RunRootSolve<true>(TChessboard*, const TRootSolveOptions&, TMoveList*);
