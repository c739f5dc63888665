#include "search/register_shortcut.h"

#include "board/line_rights.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "predicates/mate_threat_services.h"
#include "predicates/side_move_lists.h"

namespace {

constexpr std::uint16_t MIN_ROOT_PLIES = 10;
constexpr std::uint16_t MIN_PLIES_LEFT = 3;

// A pawn beside the square on its rank, of the given code.
bool HasPawnBeside(const TChessboard* board, int square, TFigureCode pawn) {
  const int f = FileOf(square);
  return (f > 0 && board->m_ucSquares[square - 1] == pawn) || (f < 7 && board->m_ucSquares[square + 1] == pawn);
}

// The last move was a double step that the side to move may take en passant:
// the registers do not store that right.
bool HasEnPassantRight(const TChessboard* board) {
  const TMove last = board->m_LastMove;
  const int to = last.m_ucTo;
  if (board->IsWhiteToMove()) {
    if (to + 16 != last.m_ucFrom || RankOf(to) != 4 || board->m_ucSquares[to] != BLACK_PAWN) return false;
    if (board->m_cWhiteKingChecker >= 0 && board->m_cWhiteKingChecker != to) return false;
    return HasPawnBeside(board, to, WHITE_PAWN);
  }
  if (last.m_ucFrom + 16 != to || RankOf(to) != 3 || board->m_ucSquares[to] != WHITE_PAWN) return false;
  if (board->m_cBlackKingChecker >= 0 && board->m_cBlackKingChecker != to) return false;
  return HasPawnBeside(board, to, BLACK_PAWN);
}

// The rights a king on its square shows by the rooks at home (2 for the
// a-file rook, 1 for the h-file rook) differ from those the line keeps.
bool ShownRightsDiffer(const TChessboard* board, TFigureCode king, TFigureCode rook, int kingSquare, int rookA,
                       int rookH) {
  const std::uint8_t* sq = board->m_ucSquares;
  if (sq[kingSquare] != king || (sq[rookA] != rook && sq[rookH] != rook)) return false;
  int shown = 0;
  int real = 0;
  if (sq[rookA] == rook) {
    shown += 2;
    if (AreCastlingMenUnmoved(board, kingSquare, rookA)) real += 2;
  }
  if (sq[rookH] == rook) {
    shown += 1;
    if (AreCastlingMenUnmoved(board, kingSquare, rookH)) real += 1;
  }
  return shown != real;
}

bool IsComparableWithRegisters(const TChessboard* board) {
  if (board->m_pParent == nullptr) return true;
  if (HasEnPassantRight(board)) return false;
  if (ShownRightsDiffer(board, WHITE_KING, WHITE_ROOK, E1, A1, H1)) return false;
  if (ShownRightsDiffer(board, BLACK_KING, BLACK_ROOK, E8, A8, H8)) return false;
  return true;
}

}  // namespace

TMove FindMatingMoveViaRegisters(TChessboard* board, TMove* out) {
  *out = TMove{};
  const TSearchState& state = board->m_pSearchContext->m_State;
  const bool quickerMateProbe =
      state->m_Counters.m_ucQuickerMateNesting != 0 && state->m_Counters.m_usQuickerMateRegisterMoves != 0;
  if (board->m_usRootPlies < MIN_ROOT_PLIES || (board->m_usPliesLeft < MIN_PLIES_LEFT && !quickerMateProbe))
    return *out;
  if (board->m_usPliesLeft < 2 || !IsComparableWithRegisters(board)) return *out;
  TMove moves[MAX_MOVES];
  const int n = ListWhiteMovesOfSide(board, moves);
  for (int i = 0; i < n; ++i) {
    TChessboard* child = CopyIntoChildSlot(board);
    if (MakeWhiteMove(child, moves[i]) == MAKE_MOVE_REFUSED) continue;
    if (AreAllBlackRepliesLostByRegisters(child, board->m_usPliesLeft - 2) > 0) {
      *out = moves[i];
      return *out;
    }
  }
  return *out;
}
