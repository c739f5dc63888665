#pragma once
// Square-only lift: saves, empties and restores one square for the length of
// a test. Counts and White lists stay as they are, so tests made under a lift
// must scan squares rather than read the summary.

#include "board/board_summary.h"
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

// Counted lift: takes the man off with its count and White list entry
// (LiftFigureFromSquare), so that tests may read the summary, and puts the
// whole record back as it was at the end: putting the man back by PutFigure
// alone could leave the White list in another order.
class TCountedFigureLift {
 public:
  TCountedFigureLift(TChessboard* board, int square) : m_pBoard(board), m_Saved(*board) {
    LiftFigureFromSquare(board, square);
  }
  ~TCountedFigureLift() { *m_pBoard = m_Saved; }
  TCountedFigureLift(const TCountedFigureLift&) = delete;
  TCountedFigureLift& operator=(const TCountedFigureLift&) = delete;

 private:
  TChessboard* m_pBoard;
  TChessboard m_Saved;
};
