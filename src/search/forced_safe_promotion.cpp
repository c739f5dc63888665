#include "search/forced_safe_promotion.h"

#include "board/board_geometry.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_generators.h"
#include "candidates/candidate_list.h"
#include "candidates/threat_move_collectors.h"
#include "predicates/promotion_chances.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_captures.h"

namespace {

// Squares 40 to 47: the pawns one step from the seventh rank.
constexpr int FIRST_SIXTH_RANK_SQUARE = 40;
constexpr int FIRST_SEVENTH_RANK_SQUARE = 48;

// The move made on the board's child slot; null when make-move refuses it.
TChessboard* Made(TChessboard* board, TMove move) {
  TChessboard* child = CopyIntoChildSlot(board);
  if (child == nullptr || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return nullptr;
  return child;
}

// Appends the legal White captures not listed yet that give no check.
void AppendCapturesWithoutCheck(TChessboard* board, TMove* list, std::uint8_t& count) {
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove captures[FIGURE_CAPTURES_CAPACITY];
    const int n = GenerateWhiteCaptures(board, s, captures);
    for (int i = 0; i < n; ++i) {
      if (HoldsMove(list, count, captures[i])) continue;
      const TChessboard* child = Made(board, captures[i]);
      if (child == nullptr || child->m_cBlackKingChecker != CHECKER_NONE) continue;
      if (!AppendCandidate(list, count, captures[i])) return;
    }
  }
}

}  // namespace

bool AllBlackRepliesAllowSafePromotion(TChessboard* board) {
  return EveryBlackReplyPasses(board, CanWhitePawnPromoteSafely);
}

bool CanWhiteForceSafePromotion(TChessboard* board) {
  if (CanWhitePawnPromoteSafely(board)) return true;
  // Step 1: the sixth-rank pawns' moves, then the threat moves.
  TMove list[MAX_MOVES];
  std::uint8_t count = 0;
  for (int s = FIRST_SIXTH_RANK_SQUARE; s < FIRST_SEVENTH_RANK_SQUARE; ++s)
    if (board->m_ucSquares[s] == WHITE_PAWN) count += GenerateWhiteFigureMoves(board, s, list + count);
  count = AppendThreatMovesOfLevel<3, true, TCollectorReach::FullList>(board, count, list);
  // Step 2: with two plies or more left, the captures that give no check.
  if (board->m_usPliesLeft >= 2) AppendCapturesWithoutCheck(board, list, count);
  // Step 3: the first move after which every reply leaves a safe promotion.
  for (int i = 0; i < count; ++i) {
    TChessboard* child = Made(board, list[i]);
    if (child != nullptr && AllBlackRepliesAllowSafePromotion(child)) return true;
  }
  return false;
}
