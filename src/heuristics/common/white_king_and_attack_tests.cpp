/*
 * Asks whether the White king can step and whether White's other men attack a square; with Black
 * to move, a pass on the child slot hands White the turn first.
 */
#include "heuristics/common/white_king_and_attack_tests.h"

#include "board/legal_move_counts.h"
#include "predicates/pinned_black_figures.h"
#include "predicates/white_checking_moves.h"

bool WhiteKingHasLegalMove(TChessboard* board) {
  if (!board->IsWhiteToMove()) {
    if (board->m_cBlackKingChecker >= 0) return false;
    TChessboard* pass = MakeBlackPassOnChildSlot(board);
    return pass != nullptr && WhiteKingHasLegalMove(pass);
  }
  return WhiteKingHasFlightSquare(board);
}

bool IsSquareAttackedByWhiteWithoutKing(const TChessboard* board, int file, int rank) {
  return IsSquareAttackedByWhiteWithoutKingScanning(board, file, rank);
}
