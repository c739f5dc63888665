#include "predicates/attack_after_move.h"

#include <cstring>

#include "board/square_attacks.h"

bool IsSquareAttackedByBlackAfterMove(TChessboard* board, int file, int rank, TMove move) {
  TFigureCode saved[64];
  std::memcpy(saved, board->m_ucSquares, sizeof saved);
  TFigureCode* sq = board->m_ucSquares;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode mover = sq[from];
  // En passant: a pawn changing file onto an empty square takes the pawn beside.
  if (mover == WHITE_PAWN && FileOf(from) != FileOf(to) && sq[to] == EMPTY)
    sq[SquareAt(FileOf(to), RankOf(from))] = EMPTY;
  // Castling: the rook jumps over the king.
  if (mover == WHITE_KING && from == 4 && (to == 6 || to == 2)) {
    const int rookFrom = to == 6 ? 7 : 0, rookTo = to == 6 ? 5 : 3;
    sq[rookTo] = sq[rookFrom];
    sq[rookFrom] = EMPTY;
  }
  sq[to] = move.PromotionKind() != 0 ? static_cast<TFigureCode>(WHITE | move.PromotionKind()) : mover;
  sq[from] = EMPTY;
  const bool attacked = IsSquareAttackedByBlackWithoutKing(board, file, rank);
  std::memcpy(board->m_ucSquares, saved, sizeof saved);
  return attacked;
}
