// SH_SAVEQUEEN/ROOK: White is not to let Black win its queen (or its last
// rook) in a line that is to mate. Untimed, such a capture is doubtful
// unless White mates at once; timed (the default), White gets a deadline by
// which a promoted pawn must have brought the piece back.

#include "board/heuristics_key.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/heuristic_settings_writer.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/nested_forced_mates.h"
#include "heuristics/reply_checks/promotion_estimates.h"
#include "heuristics/reply_checks/reply_check_blocks.h"
#include "heuristics/reply_checks/save_queen_tests.h"
#include "predicates/white_promotion_fact.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two_by_checks.h"

namespace reply_checks {

namespace {

// The nested search by checks looks this many White moves ahead.
constexpr std::uint16_t kMateByChecksMoves = 10;
constexpr int kDeadlineWindow = 3;

std::uint16_t& DeadlinePlies(const TChessboard* b) { return WritableHeuristicSettings(StateOf(b)).m_usSaveFigureMark; }

TBlockOutcome Untimed(TReplyCheckCall& call, TFigureCode captured) {
  TChessboard* b = call.m_pBoard;
  if (captured == EMPTY) return TBlockOutcome::Pass;
  const bool hadQueen = WhiteQueens(b->m_pParent) != 0;
  const TFigureCode kind = hadQueen ? WHITE_QUEEN : WHITE_ROOK;
  if ((captured & kind) != kind) {
    // Without a queen, a bishop that holds Black's pawns counts as well.
    if (hadQueen || !ReplyCheckStateOf(b).m_bPawnBarrierForSaveQueen || captured != WHITE_BISHOP)
      return TBlockOutcome::Pass;
    if (static_cast<std::int8_t>(CountBlackOfficers(b)) <= 1 && CountBlackKingFlightsKingLifted(b) <= 1)
      return TBlockOutcome::Pass;
  }
  return AcceptIf(IsWhiteMateInTwoByChecks(b) || CanWhiteRecaptureIntoKnownMate(b));
}

// Step 6 of the timed form: give White the deadline of a promotion.
TBlockOutcome SetDeadline(TReplyCheckCall& call, TFigureCode captured) {
  TChessboard* b = call.m_pBoard;
  if (CanWhiteRecaptureIntoKnownMate(b)) {
    TChessboard* parent = b->m_pParent;
    parent->m_uiSpecialHeuristics &= ~SH_SAVEQUEENROOK;
    parent->m_iHeuristicsKey = ComputeHeuristicsKey(parent);
    return TBlockOutcome::Pass;
  }
  if (CanWhiteLeaveBlackNearZugzwang(b) != 0) {
    if (b->m_usStateFlags & SF_SAVED_QUEEN_CAPTURED) return TBlockOutcome::Pass;
    call.Mark(MOVE_MARK_REPLY_CHECKED);
    DeadlinePlies(b) = 0;
    return TBlockOutcome::Pass;
  }
  const int p = b->m_usPliesLeft;
  int d = CountWhiteMovesToPromotion(b, p > 3);
  if (d == -1) d = CountWhiteMovesToPromotionAfterKingCapture(b, b->m_LastMove.m_ucTo);
  if (d == -1) return TBlockOutcome::Doubtful;
  ReplyCheckStateOf(b).m_bSaveQueenLostRook = captured == WHITE_ROOK;
  call.Mark(MOVE_MARK_REPLY_CHECKED);
  DeadlinePlies(b) = static_cast<std::uint16_t>(p > 2 * d ? p - 2 * d : 1);
  return TBlockOutcome::Pass;
}

TBlockOutcome Timed(TReplyCheckCall& call, TFigureCode captured) {
  TChessboard* b = call.m_pBoard;
  const int p = b->m_usPliesLeft;
  // Step 1: a deadline runs in the line.
  if (b->m_usStateFlags & SF_SAVED_ROOK_CAPTURED) {
    const int t = DeadlinePlies(b);
    if (p >= t) return TBlockOutcome::Pass;
    if (t - p < kDeadlineWindow) {
      const bool regained = WhiteQueens(b) != 0 || (ReplyCheckStateOf(b).m_bSaveQueenLostRook && WhiteRooks(b) != 0);
      if (!regained && !IsMateRecordedInTemporaryRegister(b)) return TBlockOutcome::Doubtful;
      return TBlockOutcome::Pass;
    }
    // Past the deadline the line is judged afresh.
    for (TChessboard* x : {b, b->m_pParent}) {
      x->m_usStateFlags = static_cast<std::uint16_t>(x->m_usStateFlags & ~SF_SAVED_ROOK_CAPTURED);
      x->m_iHeuristicsKey = ComputeHeuristicsKey(x);
    }
  }
  // Step 2: White has lost its queen, or its last rook.
  const bool lost = WhiteQueens(b) == 0 && (WhiteRooks(b) == 0 || WhiteQueens(b->m_pParent) != 0) &&
                    ((IsWhite(captured) && (captured & KIND_ROOK)) || (b->m_usStateFlags & SF_SAVED_QUEEN_CAPTURED));
  if (!lost) return TBlockOutcome::Pass;
  // Steps 3 to 5: a mate at once, or by checks, with the king hemmed in.
  if (CountBlackKingFlightsKingLifted(b) <= 2) {
    if (IsWhiteMateInOne(b)) return TBlockOutcome::Accept;
    if (!CanWhitePawnPromoteByForce(b) && FindMateInMovesNested(b, kMateByChecksMoves) == 1)
      return TBlockOutcome::Accept;
  }
  return SetDeadline(call, captured);
}

}  // namespace

TBlockOutcome CheckSaveQueenOrRook(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  if (b->m_pParent == nullptr) return TBlockOutcome::Pass;
  const TFigureCode captured = CapturedByReply(b);
  if (HeuristicSettingsOf(b).m_ucSaveQueenRookMode == 0) return Untimed(call, captured);
  return Timed(call, captured);
}

}  // namespace reply_checks
