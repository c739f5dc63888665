/*
 * Searches for a White mate built from moves that give no check but threaten mate in one. Each
 * White move is tried on a child board, where Black must have no king flight and no rook or queen
 * able to move. Black's single defence is then played on a further copy and the search calls
 * itself from there, so a round covers a White move and a Black one.
 */
#include "heuristics/reply_checks/quiet_threat_mates.h"

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "heuristics/common/reply_check_call.h"
#include "predicates/black_reply_mate_probes.h"
#include "predicates/mate_threat_tests.h"
#include "predicates/side_move_lists.h"
#include "predicates/special_heuristic_services.h"

namespace reply_checks {

namespace {

// Some Black rook or queen can move.
bool CanBlackHeavyPieceMove(TChessboard* b) {
  if (BlackQueens(b) + BlackRooks(b) == 0) return false;
  for (const int s : board_geometry::kAllSquares)
    if ((b->m_ucSquares[s] & BLACK_ROOK_OR_QUEEN) == BLACK_ROOK_OR_QUEEN && CanBlackPieceMove(b, FileOf(s), RankOf(s)))
      return true;
  return false;
}

}  // namespace

bool IsMateByQuietThreatsWithSingleDefences(TChessboard* board) {
  // Ends the recursion: a quiet threat needs Black's answer and a mating move after it, which one
  // ply cannot hold.
  if (board->m_usPliesLeft <= 1) return false;
  return SomeWhiteMovePasses(board, [board](TChessboard* child) {
    if (BlackKingHasFlightSquare(child, child->m_cBlackKingFile, child->m_cBlackKingRank) ||
        CanBlackHeavyPieceMove(child) || child->m_cBlackKingChecker != CHECKER_NONE || !ThreatensMateInOne(child))
      return false;
    TMove defence{};
    const std::uint8_t a = FindSingleBlackDefenceMateInOne(child, &defence);
    if (a == SINGLE_DEFENCE_NONE_OR_MANY) return false;
    // Only a found defence leads deeper; the remaining verdict settles the line as a mate at once.
    if (a != SINGLE_DEFENCE_FOUND) return true;
    // A defence onto a square that held a man before White's move is not followed.
    if (board->m_ucSquares[defence.m_ucTo] != EMPTY) return false;
    TChessboard* after = CopyIntoChildSlot(child);
    return after != nullptr && MakeBlackMove(after, defence, false) == MAKE_MOVE_MADE &&
           IsMateByQuietThreatsWithSingleDefences(after);
  });
}

}  // namespace reply_checks
