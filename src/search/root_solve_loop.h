#pragma once
// The root loop shared by the root solve and its moves-log twin: the same
// steps, the logging instance also writing the moves log. The two
// instances are made in find_mate_root.cpp and nowhere else.

#include <cstdint>

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// Arguments and results as SolveProblemRoot's.
template <bool LogMoves>
std::int8_t RunRootSolve(TChessboard* board, int plies, TMoveList* solutions, bool stopBeforeFreePass, bool autoThreads,
                         bool freshRegister, bool prepareOnly, bool reportEnd, std::uint8_t startMode);

extern template std::int8_t RunRootSolve<false>(TChessboard*, int, TMoveList*, bool, bool, bool, bool, bool,
                                                std::uint8_t);
extern template std::int8_t RunRootSolve<true>(TChessboard*, int, TMoveList*, bool, bool, bool, bool, bool,
                                               std::uint8_t);
