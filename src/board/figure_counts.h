#pragma once
// The officers of one side, read from the board's figure counts: queens,
// rooks, bishops and knights (pawns and the king are not counted).

#include "board/chessboard.h"

inline int CountWhiteOfficers(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] + c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS];
}

inline int CountBlackOfficers(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return c[FC_BLACK_QUEENS] + c[FC_BLACK_ROOKS] + c[FC_BLACK_BISHOPS] + c[FC_BLACK_KNIGHTS];
}
