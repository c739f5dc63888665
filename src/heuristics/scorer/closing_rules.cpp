// The closing rules every graded reply passes: edge steps under the edge
// heuristics, the fate of a lone Black piece, the Black men left threatened
// or uncovered, the forced-mate outlook of the child, and the rules of
// search mode 2.

#include <algorithm>

#include "board/attacker_list_variants.h"
#include "board/attacker_lists.h"
#include "board/board_geometry.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "candidates/candidate_generation.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/white_continuation_scores.h"
#include "predicates/capture_safety.h"
#include "predicates/king_zone_coverage.h"
#include "predicates/man_capture_tests.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/static_exchange.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_check_availability.h"
#include "search/mate_in_one.h"
#include "search/position_repetition.h"

namespace {

constexpr int kThreatenedMenPlies = 33;
constexpr int kOutlookPlies = 15;
// Both kings are in the count, so the rule needs at least six other men on the board.
constexpr int kSearchMode2Men = 7;
constexpr int kUncapturableCheckPlies = 19;
constexpr int kThreatLimit = 5;

using board_geometry::SquareEdgeDistance;

void EdgeStepRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  if (!call.Has(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) return;
  // Distance is taken from the king's place after the reply. A king move earns nothing here, as
  // the square it leaves has the node's own edge distance; the credit is for another man vacating
  // a square one step further in.
  if (KingDistance(r.m_iFrom, r.m_pChild->BlackKingSquare()) != 1) return;
  const int nodeEdge = call.m_pNode->EdgeDistanceOfBlackKing();
  if (call.Has(SH_KEEPKINGONTHEEDGE)) {
    if (nodeEdge == 0 && SquareEdgeDistance(r.m_iFrom) == 1) --r.m_shPrimary;
  } else if (nodeEdge == 1 && SquareEdgeDistance(r.m_iFrom) == 2) {
    --r.m_shPrimary;
  }
}

void LonePieceRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TScorerCallFacts& f = call.m_Call;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int q = r.m_iFrom == f.m_ucLoneBlackPiece ? r.m_iTo : f.m_ucLoneBlackPiece;
  const std::uint8_t loneKind = KindOf(node->m_ucSquares[f.m_ucLoneBlackPiece]);
  TAttackerList list;
  const std::uint8_t n = ListUnpinnedWhiteAttackersWithXRays(child, FileOf(q), RankOf(q), list);
  if (n > 0) {
    const std::uint8_t a = SelectLeastValuableAttacker(node, n, list);
    // Only men behind another on the line: no attacker square to weigh.
    if (a == NO_SQUARE || node->m_ucSquares[a] == WHITE_PAWN) return;
    TAttackerList defenders;
    if (ListUnpinnedBlackAttackersWithKing(child, FileOf(q), RankOf(q), defenders) == 0) return;
    // White's cheapest attacker takes a covered piece and can be taken back, so the credit is the
    // smaller rank: an attacker of rank 3 against a lone piece of rank 5 gives 3.
    r.m_shPrimary -=
        std::min(PlainCaptureRank(KindOf(node->m_ucSquares[a]), child), CaptureRank(call, loneKind, child));
    return;
  }
  std::uint8_t guard;
  // With no attacker listed, only the White king is left to consider. If it stands two or more
  // steps away, or a Black man guards the square, the piece earns its full rank.
  if (KingDistance(node->WhiteKingSquare(), q) >= 2 || FindBlackDefenderOfSquare(child, FileOf(q), RankOf(q), &guard))
    r.m_shPrimary -= CaptureRank(call, loneKind, child);
}

bool IsListedAttacked(const TScorerCallFacts& f, int square) {
  for (int i = 0; i < f.m_ucAttackedBlackPieceCount; ++i)
    if (f.m_ucAttackedBlackPieces[i] == square) return true;
  return false;
}

void ThreatenedMenRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TScorerCallFacts& f = call.m_Call;
  TChessboard* child = r.m_pChild;
  // Kept because the last line starts again from this value and so replaces the first addition.
  const std::int16_t before = r.m_shPrimary;
  const int threat = ScoreThreatenedMenOnSquares(child, f.m_ucAttackedBlackPieceCount, f.m_ucAttackedBlackPieces,
                                                 f.m_ucAttackedBlackPieceFlags, f.m_bBlackPawnPromotes ? 1 : 0);
  r.m_shPrimary = static_cast<std::int16_t>(before + threat);
  if (threat >= kThreatLimit) return;
  std::uint8_t squares[64], sliders[64];
  const std::uint8_t k = CollectLinesOpenedByLastMove(child, squares, sliders);
  int v = 0;
  const bool inCheck = child->m_cWhiteKingChecker != CHECKER_NONE;
  const int wk = child->WhiteKingSquare();
  for (int i = 0; i < k; ++i) {
    const int q = squares[i];
    // Men on this list were already weighed by ScoreThreatenedMenOnSquares and would otherwise
    // count twice.
    if (IsListedAttacked(f, q)) continue;
    int rank = CaptureRank(call, KindOf(child->m_ucSquares[q]), call.m_pNode);
    // Out of check, a Black guard takes 2 off the man's rank. In check, only a man next to the
    // White king counts, and only if Black does not guard it once the king has left its square.
    if (!inCheck) {
      if (IsSquareAttackedByBlack(child, FileOf(q), RankOf(q))) rank -= 2;
      v = std::max(v, rank);
    } else if (KingDistance(q, wk) == 1) {
      std::uint8_t guard;
      if (!FindBlackGuardOfSquareVacating(child, FileOf(q), RankOf(q), &guard, wk)) v = std::max(v, rank);
    }
  }
  if (v <= 0) return;
  // The two findings are not simply summed: a threat of 2 and v of 4 give 4. A negative threat
  // offsets v only up to its own size: -3 with v of 2 gives -1 and with 3 gives 0, but with 4 it
  // gives 4.
  const int gain = threat >= 0 ? std::max(threat, v) : (v > -threat ? v : threat + v);
  r.m_shPrimary = static_cast<std::int16_t>(before + gain);
}

void OutlookRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TSearchStatePlain& st = *call.m_pState;
  if (call.Has(SH_FINDFORCEDMATE)) {
    if (!HasLegalWhiteCheckingMove(child)) --r.m_shPrimary;
    if (call.PliesLeft() > kOutlookPlies) {
      // Mate in one puts the reply back by 6. Only without it, and with no checking continuation,
      // are White's candidates generated; just their number matters, and none at all moves the
      // reply forward by 3.
      if (IsWhiteMateInOne(child)) {
        r.m_shPrimary += 6;
      } else if (!HasWhiteCheckingContinuation(child)) {
        TMove candidates[MAX_MOVES];
        if (GenerateFirstWhiteCandidatesForLevel(child, candidates, IsPositionRepeated(child, 8)) == 0)
          r.m_shPrimary -= 3;
      }
    }
  }
  // The first test opens the rule and the wide one grades it; a wide result of 0 still earns 2,
  // but in the secondary score.
  if (ScoreWhiteKingNeighbours(child)) {
    const std::uint8_t m = ScoreWhiteKingNeighboursWide(child);
    if (m >= 2)
      r.m_shPrimary -= 2;
    else if (m == 1)
      --r.m_shPrimary;
    else
      r.m_shSecondary -= 2;
  }
  if (call.PliesLeft() > kUncapturableCheckPlies && call.Has(SH_FINDFORCEDMATE) &&
      scorer_inputs::ForcedMateLevel(st) < 3 && r.m_MovedMan != BLACK_KING &&
      !CanWhiteGiveUncapturableCheck(child, 255, 0) &&
      !CanWhiteCaptureOnSquare(child, FileOf(r.m_iTo), RankOf(r.m_iTo)))
    r.m_shSecondary -= 14;
  const TScorerPassFacts& p = call.m_Pass;
  for (int i = 0; i < p.m_ucCaptureLineMoveCount; ++i)
    if (MovesEqual(r.m_Move, p.m_CaptureLineMoves[i])) {
      r.m_shPrimary -= 5;
      // One match is enough: a move listed twice must not earn 10.
      break;
    }
}

int MenInAll(const TChessboard* board) {
  // Starts at 2 for the two kings, which the figure counts leave out.
  int n = 2;
  for (const std::uint8_t count : board->m_ucFigureCounts) n += count;
  return n;
}

bool WhiteCannotTakeChecker(TChessboard* child, int to) {
  const int checker = child->m_cWhiteKingChecker;
  const int wk = child->WhiteKingSquare();
  const auto kingCannot = [&] {
    // The king's own square is treated as vacated, because a Black line piece may reach the target
    // only through the square the king leaves.
    return KingDistance(wk, to) != 1 || IsSquareAttackedByBlackOrKingVacating(child, FileOf(to), RankOf(to), wk);
  };
  if (checker == to) return !IsManCapturableByWhite(child, to);
  // Under a double check only a king move is legal, so two steps of distance or a Black guard
  // settles it.
  if (checker == CHECKER_DOUBLE &&
      (KingDistance(wk, to) >= 2 || IsSquareAttackedByBlack(child, FileOf(to), RankOf(to))))
    return true;
  return kingCannot();
}

void SearchMode2Rules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const std::uint8_t* c = child->m_ucFigureCounts;
  // Rooks and queens both carry the rook bit, so one test covers them.
  const bool tookHeavy = (r.m_ucCapturedKind & KIND_ROOK) != 0;
  if (tookHeavy && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0) r.m_shPrimary -= 2;
  if (child->m_cWhiteKingChecker >= 0 && MenInAll(call.m_pNode) > kSearchMode2Men &&
      WhiteCannotTakeChecker(child, r.m_iTo))
    r.m_shSecondary -= 6;
  // Squares up to 15 are the first two ranks. A pawn that promotes, or comes within a step of it,
  // without taking a heavy man is put back by 1 while White's lone heavy piece could be taken.
  if (call.m_Pass.m_bLoneWhiteHeavyPieceTakeable && r.m_MovedMan == BLACK_PAWN && r.m_iTo <= 15 && !tookHeavy)
    ++r.m_shPrimary;
}

}  // namespace

void ApplyClosingRules(TScorerCall& call) {
  EdgeStepRule(call);
  // State 2 shuts out the threatened-men rule even when enough plies are left, so a lone piece is
  // not weighed by both.
  if (call.m_Call.m_ucLoneBlackPieceState == 2)
    LonePieceRule(call);
  else if (call.PliesLeft() > kThreatenedMenPlies && !call.m_Call.m_bShallow)
    ThreatenedMenRule(call);
  if (!call.m_Call.m_bReduced) OutlookRules(call);
  if (call.m_pNode->m_ucSearchMode == 2) SearchMode2Rules(call);
}
