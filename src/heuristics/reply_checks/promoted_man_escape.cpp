/*
 * Decides whether a move by a promoted Black man leaves the mate in doubt, by looking for a quick
 * White mate against it. The strict sequence demands a confined Black king or a fresh White queen
 * promotion before it searches; the lenient one uses the same condition only to try a short search
 * early, then goes on to further searches. Both answer Pass or Doubtful, so the later blocks still
 * run after a success.
 */
#include "heuristics/reply_checks/promoted_man_escape.h"

#include "board/board_geometry.h"
#include "board/legal_move_counts.h"
#include "board/square_lift.h"
#include "heuristics/common/choice_position_predicates.h"
#include "heuristics/common/queen_line_tactics.h"
#include "heuristics/relaxation/relaxation_services.h"
#include "heuristics/reply_checks/capped_mate_searches.h"
#include "heuristics/reply_checks/promotion_predicates.h"
#include "search/mate_in_one.h"
#include "search/quicker_mate_probes.h"
#include "search/small_mate_searches.h"

namespace reply_checks {

namespace {

constexpr std::uint16_t kSingleReplyLinePlies = 7;

bool WasLastWhiteMoveQueenPromotion(const TChessboard* board) {
  const TChessboard* parent = board->m_pParent;
  return parent != nullptr && !parent->m_LastMove.IsNull() && parent->m_LastMove.PromotionKind() == KIND_QUEEN;
}

// Step 5 of the lenient sequence: a queen promoted lately, the Black king
// on the edge and little White material besides: a quicker mate is looked
// for, except inside a short search of the checks.
bool IsQuickerMateAfterRecentPromotion(TChessboard* board) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE || !IsBlackKingOnTheEdge(board)) return false;
  if (!WasQueenPromotedRecently(board)) return false;
  const auto pieces = static_cast<std::uint8_t>(CountWhiteOfficers(board) - 1);
  const auto heavy = static_cast<std::uint8_t>(WhiteHeavyPieces(board) - 1);
  // One officer and one heavy piece were subtracted for the promoted queen. Four officers with one
  // heavy piece give 3 and 0 and qualify, with two heavy pieces 3 and 1 and do not; no officers
  // wrap to 255 and fail.
  if (!(pieces < 3 || (pieces == 3 && heavy == 0)) || !CanWhiteQueenMoveSafely(board)) return false;
  // Inside a short mate search the answer is true without any search, so the promoted man's move
  // passes.
  if (StateOf(board).m_Counters.m_ucShortMateNesting != 0) return true;
  return LookForQuickerMate<11>(board);
}

TBlockOutcome RunLenientSequence(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const TReplyCheckState& state = ReplyCheckStateOf(b);
  if (CountWhiteOfficers(b) < 3 && !state.m_bPromotionForcedAtStart && CanWhitePawnPromoteUnanswered(b, 1) &&
      IsBlackKingConfinedInQueenEnding(b))
    return TBlockOutcome::Pass;
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Pass;
  // A failed short search is no objection yet; the two wider searches below may still find the
  // mate.
  if (IsPromotedManFlightTestPassed(b) || WasLastWhiteMoveQueenPromotion(b)) {
    if (IsShortMateByDepth(b)) return TBlockOutcome::Pass;
  }
  if (IsQuickerMateAfterRecentPromotion(b)) return TBlockOutcome::Pass;
  const auto plies = std::min<std::uint16_t>(b->m_usPliesLeft, kSingleReplyLinePlies);
  return FindMateThroughSingleDefences(b, plies) ? TBlockOutcome::Pass : TBlockOutcome::Doubtful;
}

TBlockOutcome RunStrictSequence(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (IsWhiteMateInOne(b)) return TBlockOutcome::Pass;
  // Here the missing condition decides against White at once, without a search.
  if (!IsPromotedManFlightTestPassed(b) && !WasLastWhiteMoveQueenPromotion(b)) return TBlockOutcome::Doubtful;
  return IsShortMateByDepth(b) ? TBlockOutcome::Pass : TBlockOutcome::Doubtful;
}

}  // namespace

bool IsShortMateByDepth(TChessboard* board) {
  if (board->m_cWhiteKingChecker != CHECKER_NONE) return IsMateInThreeByCheckOnSecondMoveWithin5Plies(board);
  return IsMateInThreeCachedWithin5Plies(board);
}

bool IsPromotedManFlightTestPassed(TChessboard* board) {
  const int king = board->BlackKingSquare();
  if (board_geometry::IsCorner(king)) return true;
  std::uint8_t flights;
  {
    // The king must be back on its square before the line-opening test, hence the scope. The
    // listing call is used because the last line reads the single flight square it stores.
    TSquareLift lifted(board, king);
    flights = ListBlackKingFlightSquares(board);
  }
  if (flights == 0) return true;
  if (flights > 1) return false;
  return CanWhiteOpenLineToSquare(board, StateOf(board).m_HeuristicLine.m_KingFlights.m_ucBlackKingFlightSquares[0]);
}

TBlockOutcome RunPromotedManEscapeTests(TReplyCheckCall& call, bool strict) {
  return strict ? RunStrictSequence(call) : RunLenientSequence(call);
}

}  // namespace reply_checks
