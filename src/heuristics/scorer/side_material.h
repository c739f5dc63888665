#pragma once
// The material sums the scorer's rules compare: a side's material (3 a
// knight or bishop, 5 a rook, 9 a queen, 1 a pawn) and its piece count
// (queens, rooks, bishops and knights).

#include "board/chessboard.h"

inline int SideMaterial(const TChessboard* board, bool white) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int o = white ? 0 : 1;
  return 3 * (c[FC_WHITE_KNIGHTS + o] + c[FC_WHITE_BISHOPS + o]) + 9 * c[FC_WHITE_QUEENS + o] +
         5 * c[FC_WHITE_ROOKS + o] + c[FC_WHITE_PAWNS + o];
}

inline int SidePieces(const TChessboard* board, bool white) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  const int o = white ? 0 : 1;
  return c[FC_WHITE_QUEENS + o] + c[FC_WHITE_ROOKS + o] + c[FC_WHITE_BISHOPS + o] + c[FC_WHITE_KNIGHTS + o];
}
