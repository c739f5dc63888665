// The kept-figure check for a kept bishop, knight or pawn that the reply
// moved, first half: the cases where its release does not matter.

#include "board/attacker_list_variants.h"
#include "board/board_geometry.h"
#include "board/pins_and_exposure.h"
#include "board/sole_man_between.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/key_white_figure_tracking.h"
#include "heuristics/reply_checks/kept_figure_capture_tests.h"
#include "heuristics/reply_checks/kept_figure_check.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "predicates/kept_blocked_checks.h"

namespace reply_checks::kept_figures {

namespace {

using board_geometry::AreAligned;

// Step 7: the key White figure pins a Black man against the king, and the
// moved figure, taking the place between them, only blocks that pin.
bool OnlyShieldsKeyFigurePin(TChessboard* b, int s, int from) {
  std::uint8_t key[2] = {NO_SQUARE, 0};
  FindKeyWhiteFigure(b, key);
  const int k = static_cast<std::int8_t>(key[0]);
  const int pinned = static_cast<std::int8_t>(HeuristicSettingsOf(b).m_ucKeyWhiteFigurePinnedSquare);
  if (k < 0 || k > 63 || pinned < 0 || pinned > 63 || !IsBlack(b->m_ucSquares[pinned])) return false;
  TChessboard* parent = b->m_pParent;
  // The Black men that guarded the pinned man before the reply, the king too.
  TAttackerList guards;
  const int listed = ListUnpinnedBlackAttackersWithXRays(parent, FileOf(pinned), RankOf(pinned), guards);
  int n = listed, only = listed == 1 ? guards[0] & ATTACKER_SQUARE_MASK : -1;
  const int king = b->BlackKingSquare();
  if (KingDistance(parent->BlackKingSquare(), pinned) == 1 &&
      !IsSquareAttackedByWhiteVacating(parent, FileOf(pinned), RankOf(pinned), from)) {
    ++n;
    only = parent->BlackKingSquare();
  }
  if (n != 1 || only != from) return false;
  if (!IsSquareBetween(s, k, king) || !AreAligned(pinned, king)) return false;
  // Exactly one man between the pinned man and the king, and it is s.
  return SoleManBetween(b, pinned, king) == s && !DoesFigureAttackSquare(b, k, s);
}

}  // namespace

TFigureOutcome TestKeptOtherFigure(const TMovedFigure& moved) {
  TChessboard* b = moved.Board();
  const int s = moved.m_iSquare, from = b->m_LastMove.m_ucFrom;
  const int f = FileOf(s), r = RankOf(s);
  const std::uint32_t sh = b->m_uiSpecialHeuristics;
  // Step 1: a kept pawn's move passes when the gates skip pawns.
  if (b->m_ucSquares[s] == BLACK_PAWN && moved.m_bPawnSkip) return TFigureOutcome::Pass;
  bool captureCounts = KindOf(CapturedByReply(b)) >= KIND_BISHOP;
  // Step 3: the strict edge rule while Black keeps heavy pieces off the list.
  if ((sh & SH_KEEPKINGONTHEEDGE) && IsKingMoveStrict(StateOf(b))) {
    if (static_cast<std::int8_t>(BlackRooks(b) + BlackQueens(b) - CountListedBlackRooksAndQueens(b)) > 0)
      return TFigureOutcome::Pass;
    if (CapturedByWhitesLastMove(b) & KIND_ROOK) return TFigureOutcome::Pass;
  }
  // Step 4: a capture that does not count.
  if (captureCounts && (CanWhitePawnWinAfterHangingCapture(b, s) || IsOnlyBlackMove(b->m_pParent, b->m_LastMove)))
    captureCounts = false;
  // Steps 5 and 6: to the edge, or a short step.
  if (!captureCounts && IsEdgeSquare(s) && !(sh & SH_SWEEPINGWHITEROOK)) return TFigureOutcome::Pass;
  if (KingDistance(s, moved.m_iHome) <= 1) return TFigureOutcome::Pass;
  // Step 7: the key White figure's pin.
  if ((sh & SH_KEYWHITEFIGURE) && b->m_cWhiteKingChecker == CHECKER_NONE && OnlyShieldsKeyFigurePin(b, s, from))
    return TFigureOutcome::Pass;
  // Step 8: the release of material on the edge.
  if (WhiteQueens(b) != 0 && IsBlackKingOnTheEdge(b) && static_cast<std::int8_t>(CountWhiteOfficers(b)) > 1 &&
      static_cast<std::uint8_t>(BlackQueens(b) - CountUnblockedMarkedBlackQueens(b) + BlackRooks(b)) ==
          CountUnblockedMarkedBlackRooks(b) &&
      static_cast<std::int8_t>(KeptFigureBalance(b)) > 0) {
    if (CapturedByWhitesLastMove(b) == EMPTY) b->m_pParent->m_ucKeptBlockedSquares[moved.m_iIndex] = NO_SQUARE;
    return TFigureOutcome::Pass;
  }
  // Step 9: a figure White can take cheaply.
  const bool unsafe =
      IsSquareCoveredByWhitePawn(b, f, r) || (IsSquareAttackedByWhite(b, f, r) && !IsSquareAttackedByBlack(b, f, r));
  if (unsafe && !captureCounts) return TFigureOutcome::PassAndMark;
  if (unsafe && b->m_usPliesLeft > 1 && CanWhiteTakeOnSquareAndMateInTwo(b, s)) return TFigureOutcome::Pass;
  if (IsCornerBattery(b)) return TFigureOutcome::Pass;
  return TestMatingForce(moved, captureCounts);
}

}  // namespace reply_checks::kept_figures
