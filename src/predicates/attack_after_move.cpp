/*
 * Answers an attack question about the position after a move by changing the squares array in
 * place and copying the saved board back before returning.
 */
#include "predicates/attack_after_move.h"

#include "board/square_attacks.h"

bool IsSquareAttackedByBlackAfterMove(TChessboard* board, int file, int rank, TMove move) {
  const TChessboard saved = *board;
  TFigureCode* sq = board->m_ucSquares;
  const int from = move.m_ucFrom, to = move.m_ucTo;
  const TFigureCode mover = sq[from];
  // Must be worked out before the squares change: a pawn that changes file onto an empty square
  // takes en passant.
  const bool enPassant = KindOf(mover) == KIND_PAWN && FileOf(from) != FileOf(to) && sq[to] == EMPTY;
  sq[from] = EMPTY;
  sq[to] = move.PromotionKind() != 0 ? static_cast<TFigureCode>((mover & 0xC0) | move.PromotionKind()) : mover;
  if (KindOf(mover) == KIND_KING && KingDistance(from, to) > 1) {
    // Castling: the rook jumps over the king.
    const TFigureCode rook = IsWhite(mover) ? WHITE_ROOK : BLACK_ROOK;
    const int home = RankOf(to) * 8;
    // For e1 to g1, home is 0 and the rook goes from 7 to 5; for e1 to c1, from 0 to 3.
    const int rookFrom = FileOf(to) == 6 ? home + 7 : home;
    const int rookTo = FileOf(to) == 6 ? home + 5 : home + 3;
    if (FileOf(to) == 6 || FileOf(to) == 2) {
      sq[rookFrom] = EMPTY;
      sq[rookTo] = rook;
    }
  } else if (enPassant) {
    sq[SquareAt(FileOf(to), RankOf(from))] = EMPTY;
  }
  const bool attacked = IsSquareAttackedByBlackWithoutKing(board, file, rank);
  *board = saved;
  return attacked;
}
