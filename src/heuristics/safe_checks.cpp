/*
 * Looks for White checks that do not lose the checking man. Each question is put to a board with
 * White to move, which is a pass on the child slot when Black is to move, so that slot is
 * overwritten. One test lists all checks and looks only at their landing squares; the other makes
 * one man's checks on a child board and judges the result, and the queen test repeats it for each
 * queen.
 */
#include "heuristics/safe_checks.h"

#include "board/black_captures.h"
#include "board/evasions.h"
#include "board/make_white_move.h"
#include "board/square_attacks.h"
#include "board/square_lift.h"
#include "heuristics/white_attack_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_checking_moves.h"

namespace {

// White to move: the board itself; Black to move: the board after a Black
// pass; null when Black is in check.
TChessboard* WhiteToMoveBoard(TChessboard* board) {
  return board->IsWhiteToMove() ? board : MakeBlackPassOnChildSlot(board);
}

// The moved man after a made checking move.
bool IsCheckingMoveSafe(TChessboard* child, int to) {
  const std::int8_t checker = child->m_cBlackKingChecker;
  // When another man gives the check, a Black capture of the moved man would leave that check
  // standing unless the king itself takes. So from here on only the king's distance and White's
  // guard of the square matter.
  if (checker == CHECKER_NONE || checker == to) return IsWhiteManSafeAfterMove(child, to);
  if (KingDistance(to, child->BlackKingSquare()) > 1) return true;
  // The king would leave its square to take, so it is lifted first: a White line running through
  // that square then counts as guarding the man.
  TSquareLift king(child, child->BlackKingSquare());
  return IsSquareAttackedByWhiteScanning(child, FileOf(to), RankOf(to));
}

}  // namespace

bool HasWhiteCheckOntoSafeSquare(TChessboard* board) {
  TChessboard* b = WhiteToMoveBoard(board);
  if (b == nullptr || b->m_cBlackKingChecker != CHECKER_NONE) return false;
  TMove moves[MAX_MOVES];
  std::uint8_t count = GenerateWhiteCheckingMoves(b, moves);
  count = DropIllegalWhiteMoves(b, moves, count);
  for (int i = 0; i < count; ++i) {
    const int to = moves[i].m_ucTo;
    if (!IsSquareCapturableByBlackWithout(b, FileOf(to), RankOf(to), moves[i].m_ucFrom)) return true;
  }
  return false;
}

bool CanWhiteManGiveSafeCheck(TChessboard* board, int square) {
  TChessboard* b = WhiteToMoveBoard(board);
  if (b == nullptr || b->m_cBlackKingChecker != CHECKER_NONE) return false;
  TMove moves[FIGURE_CHECKING_MOVES_CAPACITY];
  const int count = AppendWhiteFigureCheckingMoves(b, square, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard* child = CopyIntoChildSlot(b);
    if (child == nullptr) return false;
    TMove move = moves[i];
    // Unlike the list above, this one has not been cleared of illegal moves; one that cannot be
    // made is passed over here.
    if (MakeWhiteMove(child, move) != MAKE_MOVE_MADE || child->m_cBlackKingChecker == CHECKER_NONE) continue;
    if (IsCheckingMoveSafe(child, move.m_ucTo)) return true;
  }
  return false;
}

bool CanWhiteQueenMoveSafely(TChessboard* board) {
  const bool blackToMove = !board->IsWhiteToMove();
  for (int s = 0; s < 64; ++s) {
    if (board->m_ucSquares[s] != WHITE_QUEEN) continue;
    if (blackToMove && (board->m_cBlackKingChecker == s || board->m_cBlackKingChecker == CHECKER_DOUBLE)) continue;
    if (CanWhiteManGiveSafeCheck(board, s)) return true;
  }
  return false;
}
