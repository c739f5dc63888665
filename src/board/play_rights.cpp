/*
 * Looks for a reason why the placement and side to move would not describe the play fully, and
 * answers false at the first one found. Castling is judged by king and rook at home and unmoved,
 * en passant by the last move together with the pawns now standing beside its target square.
 */
#include "board/play_rights.h"

#include "board/castling_rights.h"
#include "board/figure_codes.h"

namespace {

bool KeepsCastlingRight(const TChessboard* board, int kingSquare, TFigureCode king, int rookSquare, TFigureCode rook) {
  return board->m_ucSquares[kingSquare] == king && board->m_ucSquares[rookSquare] == rook &&
         AreCastlingMenUnmoved(board, kingSquare, rookSquare);
}

// A pawn of the code on the square beside `square` on its rank.
bool HasPawnBeside(const TChessboard* board, int square, TFigureCode pawn) {
  // The file tests stop a wrap to another rank: from a5 (32), one square less would be h4 (31).
  const int file = FileOf(square);
  return (file > 0 && board->m_ucSquares[square - 1] == pawn) || (file < 7 && board->m_ucSquares[square + 1] == pawn);
}

}  // namespace

bool HasNoCastlingOrEnPassantRights(const TChessboard* board) {
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0) return false;
  if (KeepsCastlingRight(board, E1, WHITE_KING, A1, WHITE_ROOK) ||
      KeepsCastlingRight(board, E1, WHITE_KING, H1, WHITE_ROOK))
    return false;
  if (KeepsCastlingRight(board, E8, BLACK_KING, A8, BLACK_ROOK) ||
      KeepsCastlingRight(board, E8, BLACK_KING, H8, BLACK_ROOK))
    return false;
  if (board->m_pParent == nullptr) return true;

  const TMove last = board->m_LastMove;
  const int to = last.m_ucTo;
  if (board->IsWhiteToMove()) {
    // Black's e7-e5 goes from 52 to 36, so the origin is to + 16, and a White pawn on d5 or f5
    // makes the chance. If White is in check, it counts only when the checker is the pawn that
    // just moved.
    if (RankOf(to) == 4 && last.m_ucFrom == to + 16 && board->m_ucSquares[to] == BLACK_PAWN &&
        (board->m_cWhiteKingChecker == CHECKER_NONE || board->m_cWhiteKingChecker == to) &&
        HasPawnBeside(board, to, WHITE_PAWN))
      return false;
  } else {
    if (RankOf(to) == 3 && last.m_ucFrom == to - 16 && board->m_ucSquares[to] == WHITE_PAWN &&
        (board->m_cBlackKingChecker == CHECKER_NONE || board->m_cBlackKingChecker == to) &&
        HasPawnBeside(board, to, BLACK_PAWN))
      return false;
  }
  return true;
}
