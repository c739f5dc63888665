#pragma once
// Test fixture: a problem attached to a board, with its solve control, for
// the length of a test.

#include <cstdint>

#include "board/chessboard.h"
#include "board/search_context.h"
#include "board/solve_control.h"
#include "problem/chess_problem.h"

class TAttachedProblem {
 public:
  TAttachedProblem(TChessboard* board, std::uint8_t modeBits) : m_pBoard(board) {
    m_Problem.m_nModeBits = modeBits;
    board->m_pProblem = &m_Problem;
    AttachSolveControl(board, &m_Problem);
  }
  ~TAttachedProblem() {
    AttachSolveControl(m_pBoard, nullptr);
    m_pBoard->m_pProblem = nullptr;
  }
  TAttachedProblem(const TAttachedProblem&) = delete;
  TAttachedProblem& operator=(const TAttachedProblem&) = delete;
  TChessProblem* operator->() { return &m_Problem; }
  TChessProblem* get() { return &m_Problem; }

 private:
  TChessProblem m_Problem;
  TChessboard* m_pBoard;
};

// What the start of a solve gives a true root before the search enters it:
// a fresh solver state (a new context's is not one), the line's pointers
// kept.
inline void StartFreshSolve(TChessboard* board) { ResetSolverState(board->m_pSearchContext->m_State, 1); }
