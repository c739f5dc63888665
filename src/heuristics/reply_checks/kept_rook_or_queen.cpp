// The kept-figure check for a kept rook or queen that the reply moved: the
// move stands when the figure stays near its home, when White can simply
// take it, or when White still mates within a few moves.

#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/reply_checks/kept_figure_capture_tests.h"
#include "heuristics/reply_checks/kept_figure_check.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "heuristics/reply_checks/quiet_threat_mates.h"
#include "predicates/mate_by_checks.h"
#include "search/mate_in_three_four.h"

namespace reply_checks::kept_figures {

namespace {

constexpr int kMateInThreePlies = 5;

TFigureOutcome MateCheckA(const TMovedFigure& moved, int crowd) {
  TChessboard* b = moved.Board();
  if (crowd == 0 && CountWhiteFiguresWithinOneOfBlackKing(b) >= 2 && CountWhiteFiguresWithinTwoOfBlackKing(b) >= 3)
    return TFigureOutcome::Pass;
  if (IsMateByChecksWithSingleDefences(b)) return TFigureOutcome::Pass;
  if (const std::optional<TFigureOutcome> outcome = ProbedOutcome(moved, TProbe::A)) return *outcome;
  // Several queens near the king may still mate in three.
  if (b->m_usPliesLeft < kMateInThreePlies || WhiteQueens(b) < 2 || CountWhiteQueensReachingBlackKingZone(b) < 2 ||
      !IsWhiteMateInThree(b))
    return TFigureOutcome::Refute;
  return TFigureOutcome::Pass;
}

TFigureOutcome MateCheckB(const TMovedFigure& moved) {
  TChessboard* b = moved.Board();
  if (IsMateByChecksAllowingRecapture(b)) return TFigureOutcome::Pass;
  if (const std::optional<TFigureOutcome> outcome = ProbedOutcome(moved, TProbe::B)) return *outcome;
  return IsMateByQuietThreatsWithSingleDefences(b) ? TFigureOutcome::Pass : TFigureOutcome::Refute;
}

}  // namespace

TFigureOutcome TestKeptRookOrQueen(const TMovedFigure& moved) {
  TChessboard* b = moved.Board();
  const int s = moved.m_iSquare, f = FileOf(s), r = RankOf(s);
  const bool tookNoPiece = KindOf(CapturedByReply(b)) < KIND_BISHOP;
  // Steps 1 to 4: into a corner, near home, or where a battery holds it.
  if (board_geometry::IsCorner(s) && tookNoPiece) return TFigureOutcome::Pass;
  if (KingDistance(s, moved.m_iHome) <= 1) return TFigureOutcome::Pass;
  const THeuristicLineState& line = StateOf(b).m_HeuristicLine;
  if (ReplyCheckStateOf(b).m_bDynamicKeptFiguresPawnMove &&
      line.m_KeptSelection.m_DynamicKeptBlockedList.Contains(moved.m_iHome)) {
    const TChessboard* grandparent = b->m_pParent != nullptr ? b->m_pParent->m_pParent : nullptr;
    const int g = grandparent != nullptr ? grandparent->m_ucKeptBlockedSquares[moved.m_iIndex] : NO_SQUARE;
    if (g != NO_SQUARE && KingDistance(g, moved.m_iHome) <= 1) return TFigureOutcome::Pass;
  }
  if (IsCornerBattery(b)) return TFigureOutcome::Pass;
  // Step 5: a figure White can simply take.
  if (tookNoPiece) {
    if (IsSquareCoveredByWhitePawn(b, f, r)) return TFigureOutcome::PassAndMark;
    const bool white = IsSquareAttackedByWhite(b, f, r), black = IsSquareAttackedByBlack(b, f, r);
    if (white && !black) return TFigureOutcome::PassAndMark;
    if (white && black && CanWhiteTakeOnSquareKeepingPromotion(b, s)) return TFigureOutcome::PassAndMark;
  }
  // Steps 6 to 8: the balance decides which mate check.
  const int v = BalanceScore(b);
  if (v <= 0) return MateCheckB(moved);
  const int crowd = CountBlackPiecesNearBlackKing(b, s);
  if (v == 1) return FlightCount(b) > 1 ? MateCheckB(moved) : MateCheckA(moved, crowd);
  if (b->m_uiSpecialHeuristics & SH_SEASNAKE) return TFigureOutcome::PassAndMark;
  return MateCheckA(moved, crowd);
}

}  // namespace reply_checks::kept_figures
