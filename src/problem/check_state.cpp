/*
 * Finds from the squares which man checks each king, and answers check and mate from the stored
 * result. GetCheckState and IsCheckmate read the checker bytes without refreshing them, so
 * UpdateChecksAndKingEdgeDistance must run first on a board whose bytes are not current.
 */
#include "problem/check_state.h"

#include "board/attacker_lists.h"
#include "board/board_summary.h"
#include "board/evasions.h"
#include "board/legal_move_counts.h"
#include "board/make_white_move.h"
#include "board/search_context.h"
#include "problem/chess_problem.h"
#include "problem/mate_rating.h"
#include "problem/position_legality.h"

namespace {

// The byte is signed so that a test below 0 means no check; squares and the double-check mark pass
// through unchanged.
std::int8_t CheckerByte(std::uint8_t listResult) {
  return listResult == NO_SQUARE ? CHECKER_NONE : static_cast<std::int8_t>(listResult);
}

}  // namespace

bool UpdateChecksAndKingEdgeDistance(TChessboard* board) {
  // Step 1: the man checking each king
  board->m_cWhiteKingChecker =
      CheckerByte(ListBlackAttackers(board, board->m_cWhiteKingFile, board->m_cWhiteKingRank, nullptr, nullptr));
  board->m_cBlackKingChecker =
      CheckerByte(ListWhiteAttackers(board, board->m_cBlackKingFile, board->m_cBlackKingRank, nullptr, nullptr));
  // Step 2: both kings in check is no position
  if (board->m_cWhiteKingChecker != CHECKER_NONE && board->m_cBlackKingChecker != CHECKER_NONE) return false;
  // Step 3: the Black king's distance to the edge
  StoreBlackKingEdgeDistance(board);
  return true;
}

std::uint8_t GetCheckState(const TChessboard* board) {
  const std::int8_t checker = board->IsWhiteToMove() ? board->m_cWhiteKingChecker : board->m_cBlackKingChecker;
  if (checker < 0) return 0;
  return checker == CHECKER_DOUBLE ? 2 : 1;
}

std::uint8_t IsCheckmate(TChessboard* board, bool detail) {
  if (board->IsWhiteToMove()) {
    if (board->m_cWhiteKingChecker < 0) return 0;
    // Without a context there is no slot to try the evasions on.
    if (!EnsureSearchContext(board) || board->m_usPliesLeft > MAX_SEARCH_PLIES) return 0;
    TMove evasions[MAX_MOVES];
    const std::uint8_t count = GenerateWhiteEvasions(board, evasions);
    TChessboard* child = ChildSlotOf(board);
    // The slot is copied afresh for each evasion because the previous try was made on it. One
    // accepted move disproves mate; an empty list, or one refused throughout, leaves mate.
    for (int i = 0; i < count; ++i) {
      *child = *board;
      child->m_pParent = board;
      TMove move = evasions[i];
      if (MakeWhiteMove(child, move) != MAKE_MOVE_REFUSED) return 0;
    }
    return 1;
  }
  // Without a check the answer is 0 even when Black cannot move, which keeps stalemate apart from
  // mate.
  if (board->m_cBlackKingChecker < 0 || BlackHasLegalMove(board) != 0) return 0;
  return detail ? static_cast<std::uint8_t>(1 + RateMate(board)) : 1;
}
