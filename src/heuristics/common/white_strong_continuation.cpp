#include "heuristics/common/white_strong_continuation.h"

#include "board/board_geometry.h"
#include "board/figure_codes.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move.h"
#include "predicates/en_prise.h"
#include "predicates/side_move_lists.h"
#include "predicates/sixth_rank_pawn_moves.h"
#include "predicates/white_captures.h"

namespace {

// A threat needs its move, Black's reply and White's blow.
constexpr int MIN_PLIES_FOR_THREAT = 3;

// A quiet capture that keeps a mate in one in hand: Black, not in check,
// has to find a defence against it. A capture Black simply wins back is no
// strong continuation: the taking man must not be en prise.
bool HasQuietCaptureKeepingMateThreat(TChessboard* board) {
  for (const int s : board_geometry::kAllSquares) {
    if (!IsWhite(board->m_ucSquares[s])) continue;
    TMove captures[FIGURE_CAPTURES_CAPACITY];
    const int n = GenerateWhiteCaptures(board, s, captures);
    const bool keeps = SomeListedWhiteMovePasses(board, captures, n, [](TChessboard* child) {
      return child->m_cBlackKingChecker == CHECKER_NONE && !IsLastMovedWhitePieceEnPrise(child) &&
             TestMateInOneAfterBlackPass(child);
    });
    if (keeps) return true;
  }
  return false;
}

}  // namespace

// Two kinds of continuation are looked for, the sixth-rank advance and the
// quiet capture with a mate behind it; no wider pattern is tried, and one
// missed only lets one more Black figure count as free.
bool HasWhiteStrongContinuation(TChessboard* board) {
  if (!board->IsWhiteToMove() || board->m_usPliesLeft < MIN_PLIES_FOR_THREAT) return false;
  TMove advances[MAX_MOVES];
  if (GenerateWhitePawnMoves(board, 0, advances) > 0) return true;
  return HasQuietCaptureKeepingMateThreat(board);
}
