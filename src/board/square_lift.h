#pragma once
// Square-only lift: saves, empties and restores one square for the length of
// a test. Counts and White lists stay as they are, so tests made under a lift
// must scan squares rather than read the summary.

#include "board/chessboard.h"

class TSquareLift {
 public:
  TSquareLift(TChessboard* board, int square)
      : m_pBoard(board), m_iSquare(square), m_Saved(board->m_ucSquares[square]) {
    board->m_ucSquares[square] = EMPTY;
  }
  ~TSquareLift() { m_pBoard->m_ucSquares[m_iSquare] = m_Saved; }
  TSquareLift(const TSquareLift&) = delete;
  TSquareLift& operator=(const TSquareLift&) = delete;

 private:
  TChessboard* m_pBoard;
  int m_iSquare;
  TFigureCode m_Saved;
};
