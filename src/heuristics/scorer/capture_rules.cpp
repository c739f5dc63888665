// The rules of a reply that captures a White man: the more it takes the
// earlier it is tried; a pawn about to promote counts more; under the
// forced-mate heuristic taking White's queen or last heavy rook is a strong
// defence unless White promotes a pawn at once where Black cannot answer.

#include "board/board_geometry.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "predicates/man_capture_tests.h"
#include "predicates/white_pawn_checks.h"
#include "predicates/white_promotion_scan.h"
#include "predicates/winning_captures.h"

namespace {

using namespace scorer_inputs;

// From forced-mate level 5 up, the removed threat counts wherever it stood; below it, only near
// the Black king.
constexpr int kRemovedThreatLevel = 5;
constexpr int kChoiceDistance = 3;

// Block 18.
void RemovedThreatRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  const TSearchStatePlain& st = *call.m_pState;
  const bool forcedMate = call.Has(SH_FINDFORCEDMATE);
  // Under the forced-mate heuristic an initial edge pass or a second cycle switches the rule off.
  // Otherwise level 5 is enough by itself, and a lower level needs the automatic choice as well as
  // the distance test further down.
  const bool chosen = ForcedMateChosenAutomatically(st);
  if (forcedMate && (ForcedMateInitialEdgePass(st) || ForcedMateCycleTwice(st) ||
                     !(chosen || ForcedMateLevel(st) >= kRemovedThreatLevel)))
    return;
  const int s = EvaluateWhitePieceMoves(node, r.m_iTo);
  if (s == NO_SQUARE || s == r.m_iFrom || node->m_ucSquares[s] <= BLACK_PAWN) return;
  // Three king steps from the Black king still count, four do not.
  if (forcedMate && ForcedMateLevel(st) < kRemovedThreatLevel &&
      !(chosen && KingDistance(s, node->BlackKingSquare()) <= kChoiceDistance))
    return;
  r.m_shPrimary -= CaptureRank(call, KindOf(node->m_ucSquares[s]), node);
}

// Block 19.
void PawnCaptureRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const bool shallow = call.m_Call.m_bShallow;
  const int tf = FileOf(r.m_iTo), tr = RankOf(r.m_iTo);
  const std::uint8_t* c = child->m_ucFigureCounts;
  // Rank 6 is squares 48 to 55, one step from promotion. A capture there never gets the +3 of the
  // other branch, even when the pawn could not have promoted.
  if (tr == 6) {
    if (IsWhitePawnPromotable(node, r.m_iTo, TPromotionScanMode::Plain)) {
      // Taking a pawn leaves White's queens and rooks as they were in the node. No heavy man earns
      // 10, rooks without a queen earn 6, and a White queen still on the board earns nothing.
      if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 0)
        r.m_shSecondary -= 10;
      else if (c[FC_WHITE_ROOKS] != 0 && node->m_ucFigureCounts[FC_WHITE_QUEENS] == 0)
        r.m_shSecondary -= 6;
    }
  } else if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) == 0 && !(!shallow && EvaluateWhitePawnOnRank(node, tf, tr))) {
    // A shallow call does not ask EvaluateWhitePawnOnRank, so it puts the capture back by 3 where
    // a full call might spare it.
    r.m_shSecondary += 3;
  }
  // With no White pieces, the capture moves up in a shallow call, when it takes the last pawn, or
  // when White cannot retake. It gains in the primary score only if it lands on the advanced
  // pawn's rank.
  if (call.m_Call.m_ucWhitePieces == 0 &&
      !(!shallow && node->m_ucFigureCounts[FC_WHITE_PAWNS] != 1 && IsManCapturableByWhite(child, r.m_iTo))) {
    const int advanced = call.m_Pass.m_ucAdvancedWhitePawn;
    if (advanced != NO_SQUARE && tr == RankOf(advanced))
      --r.m_shPrimary;
    else
      --r.m_shSecondary;
  }
  if (!shallow && EvaluateWhitePawnOnRank(node, tf, tr)) {
    if (r.m_MovedMan == BLACK_KING || KindOf(r.m_MovedMan) == KIND_PAWN)
      r.m_shSecondary -= 2;
    else
      r.m_shSecondary -= IsManCapturableByWhite(child, r.m_iTo) ? 1 : 2;
  }
}

// A White pawn on the seventh rank of the child promotes with check onto a
// square Black cannot take: taking White's queen did not stop the attack.
bool HasCheckingPromotion(TChessboard* child) {
  const int k = child->BlackKingSquare();
  const std::int8_t checker = child->m_cWhiteKingChecker;
  for (int p = 48; p <= 55; ++p) {
    if (child->m_ucSquares[p] != WHITE_PAWN) continue;
    const int f = FileOf(p);
    int targets[3];
    int n = 0;
    // In check, White can promote here only by taking the checker, and a double check rules that
    // out. A pawn on 52 takes on 59 or 61; the file tests stop a capture from wrapping round the
    // board edge.
    if (checker >= 0) {
      if (checker != CHECKER_DOUBLE && ((f > 0 && checker == p + 7) || (f < 7 && checker == p + 9)))
        targets[n++] = checker;
    } else {
      if (child->m_ucSquares[p + 8] == EMPTY) targets[n++] = p + 8;
      if (f > 0 && IsBlack(child->m_ucSquares[p + 7])) targets[n++] = p + 7;
      if (f < 7 && IsBlack(child->m_ucSquares[p + 9])) targets[n++] = p + 9;
    }
    for (int i = 0; i < n; ++i) {
      const int t = targets[i];
      // The pawn is lifted because it may stand on the line itself: with the king on 44, a pawn
      // going from 52 to 60 would hide its own check. It goes back before the pin test and before
      // any return, so the child is left unchanged.
      child->m_ucSquares[p] = EMPTY;
      const bool sees = board_geometry::AreAligned(t, k) && board_geometry::IsWalkClear(child, t, k);
      const bool retaken = sees && IsManCapturableByBlack(child, t);
      child->m_ucSquares[p] = WHITE_PAWN;
      if (sees && !retaken && !IsWhiteManPinnedOffLine(child, p, t)) return true;
    }
  }
  return false;
}

// Block 21.
TCaptureEntry HeavyCaptureRules(TScorerCall& call) {
  if (!call.Has(SH_FINDFORCEDMATE)) return TCaptureEntry::General;
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  const std::uint8_t* c = node->m_ucFigureCounts;
  if (r.m_ucCapturedKind == KIND_QUEEN) {
    if (HasCheckingPromotion(r.m_pChild)) return TCaptureEntry::General;
    r.m_shPrimary -= 11;
    return TCaptureEntry::AfterCapture;
  }
  // Counted before the capture, so 1 means that this rook was White's only heavy man.
  if (r.m_ucCapturedKind == KIND_ROOK && c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] == 1) {
    if (FindPromotableWhitePawn(r.m_pChild, TPromotionScanMode::Plain) != 0) return TCaptureEntry::General;
    // One bishop and no pawns give 11; a pawn, or two minor pieces, cut it to 7.
    r.m_shPrimary -= c[FC_WHITE_PAWNS] != 0 || c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS] > 1 ? 7 : 11;
    return TCaptureEntry::AfterCapture;
  }
  return TCaptureEntry::General;
}

}  // namespace

// A lower score is tried earlier. The plain rank is taken off first and the special rules add to
// it, so a queen taken under the forced-mate heuristic can earn its rank and 11 more.
TCaptureEntry ScoreCaptureRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  if (!CaptureRulesApply(call)) return TCaptureEntry::None;
  const std::uint8_t rank = PlainCaptureRank(r.m_ucCapturedKind, call.m_pNode);
  r.m_ucCapturedRank = rank;
  r.m_shPrimary -= rank;
  if (!call.m_Call.m_bShallow) RemovedThreatRule(call);
  if (rank == 1) {
    PawnCaptureRules(call);
    return TCaptureEntry::AfterPawnCapture;
  }
  if (rank == 2) return TCaptureEntry::AfterCapture;
  return HeavyCaptureRules(call);
}
