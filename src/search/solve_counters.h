#pragma once
// The solve's shared count of visited positions, as the probes reach it.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"
#include "board/solve_control.h"

// Null for a board outside a solve.
inline std::atomic<std::uint64_t>* SharedPositionCount(const TChessboard* board) {
  TSolveControl* control = SolveControlOf(board);
  return control != nullptr ? &control->m_nNodeCount : nullptr;
}
