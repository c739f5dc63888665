#pragma once
// A board attached to a problem for one search of the tests and detached
// again, so that the board comes back as it was.

#include <cstdint>

#include "board/chessboard.h"
#include "board/solve_control.h"
#include "problem/chess_problem.h"

// Attaches the board to the problem with the root plies and search mode.
class TAttached {
 public:
  TAttached(TChessboard* b, TChessProblem* problem, std::uint16_t rootPlies, std::uint8_t mode = 2)
      : m_pBoard(b), m_Saved(*b) {
    b->m_pProblem = problem;
    b->m_usRootPlies = rootPlies;
    b->m_ucSearchMode = mode;
    AttachSolveControl(b, problem);
  }
  ~TAttached() {
    AttachSolveControl(m_pBoard, nullptr);
    m_pBoard->m_pProblem = m_Saved.m_pProblem;
    m_pBoard->m_usRootPlies = m_Saved.m_usRootPlies;
    m_pBoard->m_ucSearchMode = m_Saved.m_ucSearchMode;
  }

 private:
  TChessboard* m_pBoard;
  TChessboard m_Saved;
};
