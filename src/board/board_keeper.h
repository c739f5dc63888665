#pragma once
// A board's whole record saved and put back as it was at the end of the
// scope, whatever a test did to it in between.

#include "board/chessboard.h"

class TBoardKeeper {
 public:
  explicit TBoardKeeper(TChessboard* board) : m_pBoard(board), m_Saved(*board) {}
  ~TBoardKeeper() { *m_pBoard = m_Saved; }
  TBoardKeeper(const TBoardKeeper&) = delete;
  TBoardKeeper& operator=(const TBoardKeeper&) = delete;

 private:
  TChessboard* m_pBoard;
  TChessboard m_Saved;
};
