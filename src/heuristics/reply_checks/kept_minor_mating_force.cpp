// The kept-figure check for a kept bishop, knight or pawn, second half: what
// White still has against the Black king decides, through a short mate or
// one of the mate-by-force searches.

#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/king_zone_counts.h"
#include "heuristics/common/white_king_and_attack_tests.h"
#include "heuristics/reply_checks/kept_figure_check.h"
#include "heuristics/reply_checks/king_zone_counters.h"
#include "heuristics/reply_checks/nested_forced_mates.h"
#include "heuristics/reply_checks/quiet_threat_mates.h"
#include "predicates/king_zone_geometry.h"
#include "predicates/mate_by_checks.h"

namespace reply_checks::kept_figures {

namespace {

constexpr int kFinalTestPlies = 7;
constexpr std::uint16_t kForcedMateMoves = 4;
constexpr int kNearKings = 3;

// The probe that suits the attack: C when many White men bear on the zone
// and Black has few pieces besides the kept ones, else A.
TProbe AttackProbe(TChessboard* b) {
  const int z = CountWhiteMenHittingBlackKingZone(b) + (KingsDistance(b) <= kNearKings ? 1 : 0);
  const int n = StateOf(b).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  const int q = static_cast<std::int8_t>(CountBlackOfficers(b) - n);
  return z >= 4 && q <= 1 ? TProbe::C : TProbe::A;
}

// Step 8: the last tests when no mate was found.
TFigureOutcome FinalTests(const TMovedFigure& moved) {
  TChessboard* b = moved.Board();
  const int s = moved.m_iSquare, from = b->m_LastMove.m_ucFrom;
  const bool deep = b->m_usPliesLeft >= kFinalTestPlies;
  if (deep && StateOf(b).m_HeuristicLine.m_KeptSelection.m_DynamicKeptBlockedList.Contains(RootSquareOfPiece(b, s))) {
    // The figure left the zone of the king, which White holds.
    if (DoesFigureReachBlackKingZone(b->m_pParent, from) && !DoesFigureReachBlackKingZone(b, s) &&
        FlightCount(b) <= 1 && CountWhiteFiguresCoveringBlackKingZone(b) >= 2 && WhiteKingHasLegalMove(b) &&
        FindForcedMateWithinMoves(b, kForcedMateMoves) == 1)
      return TFigureOutcome::Pass;
  }
  return IsMateByQuietThreatsWithSingleDefences(b) ? TFigureOutcome::Pass : TFigureOutcome::Refute;
}

// A probe whose found mate clears the check (unless undecided); an answer
// 2 passes undecided; none goes to the final tests.
TFigureOutcome ProbeOrFinal(const TMovedFigure& moved, TProbe probe) {
  if (const std::optional<TFigureOutcome> outcome = ProbedOutcome(moved, probe)) return *outcome;
  return FinalTests(moved);
}

TFigureOutcome LowMarginPath(const TMovedFigure& moved, int v, bool captureCounts) {
  TChessboard* b = moved.Board();
  if (WhiteQueens(b) == 0) {
    // The queenless path.
    if (IsMateByChecksWithSingleDefences(b)) return TFigureOutcome::Pass;
    const bool afterCapture = IsBlackKingOnTheEdge(b) && CapturedByWhitesLastMove(b) != EMPTY;
    return ProbeOrFinal(moved, afterCapture ? TProbe::A : TProbe::B);
  }
  if (v > 0 && static_cast<std::int8_t>(CountWhiteOfficers(b)) > 1 && CountBlackKingInnerFlightsKingLifted(b) <= 1) {
    if (b->m_usPliesLeft <= 1 || WhiteKingHasLegalMove(b)) return TFigureOutcome::Pass;
  }
  if (IsMateByChecksWithSingleDefences(b)) return TFigureOutcome::Pass;
  if (!IsBlackKingOnTheEdge(b) || captureCounts) return ProbeOrFinal(moved, TProbe::B);
  // The king on the edge after a quiet release: a mate found only passes.
  if (RunProbe(moved, AttackProbe(b)) != TProbeVerdict::NotFound) return TFigureOutcome::Pass;
  return FinalTests(moved);
}

}  // namespace

TFigureOutcome TestMatingForce(const TMovedFigure& moved, bool captureCounts) {
  TChessboard* b = moved.Board();
  const int v = BalanceScore(b);
  int crowd = -1;
  if (v > 0) {
    crowd = CountBlackPiecesNearBlackKing(b, moved.m_iSquare);
    if (v >= 2 && (b->m_uiSpecialHeuristics & SH_SEASNAKE)) return TFigureOutcome::Pass;
  }
  if (v - crowd < 1 || v - FlightCount(b) - crowd < 1) return LowMarginPath(moved, v, captureCounts);
  if (crowd == 0 && CountWhiteFiguresWithinOneOfBlackKing(b) >= 2 && CountWhiteFiguresWithinTwoOfBlackKing(b) >= 3)
    return TFigureOutcome::Pass;
  if (IsMateByChecksWithSingleDefences(b)) return ClearUnlessUndecided(moved);
  return ProbeOrFinal(moved, AttackProbe(b));
}

}  // namespace reply_checks::kept_figures
