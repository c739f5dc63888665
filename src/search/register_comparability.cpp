#include "search/register_comparability.h"

#include "board/castling_rights.h"
#include "board/figure_codes.h"
#include "board/search_context.h"

namespace {

constexpr int DOUBLE_STEP = 16;
constexpr int WHITE_DOUBLE_STEP_RANK = 3;  // rank 4
constexpr int BLACK_DOUBLE_STEP_RANK = 4;  // rank 5
constexpr int LONG_SIDE_RIGHT = 2;
constexpr int SHORT_SIDE_RIGHT = 1;

bool IsBlackPawnCode(TFigureCode code) { return code == BLACK_PAWN || code == BLACK_CAPTURE_ONLY_PAWN; }

// A pawn that could take en passant on the target's rank beside it.
template <typename IsCapturer>
bool HasPawnBeside(const TChessboard* board, int target, IsCapturer isCapturer) {
  const int file = FileOf(target);
  return (file > 0 && isCapturer(board->m_ucSquares[target - 1])) ||
         (file < 7 && isCapturer(board->m_ucSquares[target + 1]));
}

bool EnPassantPossible(const TChessboard* board) {
  if (board->m_pParent == nullptr) return false;
  const int from = board->m_LastMove.m_ucFrom;
  const int to = board->m_LastMove.m_ucTo;
  if ((board->m_usPliesLeft & 1) != 0) {
    // White to move after a Black double step.
    if (RankOf(to) != BLACK_DOUBLE_STEP_RANK || from != to + DOUBLE_STEP) return false;
    if (board->m_ucSquares[to] != BLACK_PAWN) return false;
    if (board->m_cWhiteKingChecker >= 0 && board->m_cWhiteKingChecker != to) return false;
    return HasPawnBeside(board, to, [](TFigureCode code) { return code == WHITE_PAWN; });
  }
  // Black to move after a White double step; a capture-only pawn may take en
  // passant too, since that is a capture.
  if (RankOf(to) != WHITE_DOUBLE_STEP_RANK || from != to - DOUBLE_STEP) return false;
  if (board->m_ucSquares[to] != WHITE_PAWN) return false;
  if (board->m_cBlackKingChecker >= 0 && board->m_cBlackKingChecker != to) return false;
  return HasPawnBeside(board, to, IsBlackPawnCode);
}

const TChessboard* LineRootOf(const TChessboard* board) {
  if (board->m_pSearchContext == nullptr) return nullptr;
  return board->m_pSearchContext->m_State->m_pRootNode;
}

// Castling rights of one side: as the squares show them, and as the line has
// them.
bool CastlingRightsAgree(const TChessboard* board, TFigureCode king, TFigureCode rook, int kingSquare, int longRook,
                         int shortRook) {
  const TFigureCode* squares = board->m_ucSquares;
  if (squares[kingSquare] != king) return true;
  const bool longRookHome = squares[longRook] == rook;
  const bool shortRookHome = squares[shortRook] == rook;
  if (!longRookHome && !shortRookHome) return true;
  const int shown = (longRookHome ? LONG_SIDE_RIGHT : 0) + (shortRookHome ? SHORT_SIDE_RIGHT : 0);
  int line = 0;
  const TChessboard* root = LineRootOf(board);
  if (root != nullptr && root->m_ucSquares[kingSquare] == king && !HasLineMoveLandedOn(board, kingSquare)) {
    if (longRookHome && root->m_ucSquares[longRook] == rook && !HasLineMoveLandedOn(board, longRook)) {
      line += LONG_SIDE_RIGHT;
    }
    if (shortRookHome && root->m_ucSquares[shortRook] == rook && !HasLineMoveLandedOn(board, shortRook)) {
      line += SHORT_SIDE_RIGHT;
    }
  }
  return shown == line;
}

}  // namespace

bool IsRegisterComparable(const TChessboard* board) {
  // Step 1.
  if (EnPassantPossible(board)) return false;
  // Steps 2 and 3.
  return CastlingRightsAgree(board, WHITE_KING, WHITE_ROOK, E1, A1, H1) &&
         CastlingRightsAgree(board, BLACK_KING, BLACK_ROOK, E8, A8, H8);
}
