#pragma once
// The solve's shared count of visited positions, as the probes reach it.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "problem/chess_problem.h"

// Null for a board outside a solve.
inline std::atomic<std::uint64_t>* SharedPositionCount(const TChessboard* board) {
  return board->m_pProblem != nullptr ? &board->m_pProblem->m_nNodeCount : nullptr;
}
