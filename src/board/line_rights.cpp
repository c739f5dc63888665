#include "board/line_rights.h"

#include "board/figure_codes.h"
#include "board/search_context.h"

namespace {

constexpr int DOUBLE_STEP = 16;

// The wing's right: king and rook of the colour on their home squares, unmoved.
bool KeepsCastlingRight(const TChessboard* board, int kingSquare, TFigureCode king, int rookSquare, TFigureCode rook) {
  return board->m_ucSquares[kingSquare] == king && board->m_ucSquares[rookSquare] == rook &&
         AreCastlingMenUnmoved(board, kingSquare, rookSquare);
}

// A pawn on the square beside `square` on its rank that passes the test.
template <typename IsCapturer>
bool HasPawnBeside(const TChessboard* board, int square, IsCapturer isCapturer) {
  const int file = FileOf(square);
  return (file > 0 && isCapturer(board->m_ucSquares[square - 1])) ||
         (file < 7 && isCapturer(board->m_ucSquares[square + 1]));
}

bool IsWhitePawnCode(TFigureCode code) { return code == WHITE_PAWN; }

}  // namespace

const TChessboard* LineRootOf(const TChessboard* board) {
  if (board->m_pSearchContext != nullptr && board->m_pSearchContext->m_State->m_pRootNode != nullptr)
    return board->m_pSearchContext->m_State->m_pRootNode;
  return board;
}

bool HasLineMoveLandedOn(const TChessboard* board, int square) {
  for (const TChessboard* b = board; b->m_pParent != nullptr; b = b->m_pParent)
    // A pass (a null move on the king's square) moves nothing.
    if (b->m_LastMove.m_ucTo == square && b->m_LastMove.m_ucFrom != square) return true;
  return false;
}

bool AreCastlingMenUnmoved(const TChessboard* board, int kingSquare, int rookSquare) {
  const TChessboard* root = LineRootOf(board);
  if (root->m_ucSquares[kingSquare] != board->m_ucSquares[kingSquare]) return false;
  if (root->m_ucSquares[rookSquare] != board->m_ucSquares[rookSquare]) return false;
  return !HasLineMoveLandedOn(board, kingSquare) && !HasLineMoveLandedOn(board, rookSquare);
}

std::uint8_t CastlingRightsFromHistory(const TChessboard* board) {
  std::uint8_t rights = 0;
  if (KeepsCastlingRight(board, E1, WHITE_KING, H1, WHITE_ROOK)) rights |= CASTLE_WHITE_SHORT;
  if (KeepsCastlingRight(board, E1, WHITE_KING, A1, WHITE_ROOK)) rights |= CASTLE_WHITE_LONG;
  if (KeepsCastlingRight(board, E8, BLACK_KING, H8, BLACK_ROOK)) rights |= CASTLE_BLACK_SHORT;
  if (KeepsCastlingRight(board, E8, BLACK_KING, A8, BLACK_ROOK)) rights |= CASTLE_BLACK_LONG;
  return rights;
}

bool CanTakeEnPassantNow(const TChessboard* board) {
  if (board->m_pParent == nullptr) return false;
  const int from = board->m_LastMove.m_ucFrom;
  const int to = board->m_LastMove.m_ucTo;
  if (board->IsWhiteToMove()) {
    if (RankOf(to) != 4 || from != to + DOUBLE_STEP || board->m_ucSquares[to] != BLACK_PAWN) return false;
    if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cWhiteKingChecker != to) return false;
    return HasPawnBeside(board, to, IsWhitePawnCode);
  }
  if (RankOf(to) != 3 || from != to - DOUBLE_STEP || board->m_ucSquares[to] != WHITE_PAWN) return false;
  if (board->m_cBlackKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != to) return false;
  return HasPawnBeside(board, to, IsBlackPawnCode);
}

bool HasNoCastlingOrEnPassantRights(const TChessboard* board) {
  if ((board->m_ucPlayFlags & PF_SPECIAL_RULES) != 0) return false;
  return CastlingRightsFromHistory(board) == 0 && !CanTakeEnPassantNow(board);
}
