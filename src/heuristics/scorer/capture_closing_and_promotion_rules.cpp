// The closing rules of a capturing reply (the material after it, White's
// remaining promotion, the surrounded-king and few-men capture rules), the
// step next to the own king, and the promotion rules.

#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/defence_reports.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/black_promotion_tests.h"
#include "predicates/capture_safety.h"
#include "predicates/immediate_gain.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/white_king_neighbourhood.h"
#include "predicates/white_promotion_scan.h"
#include "search/iterative_short_mate_search.h"

namespace {

using namespace scorer_inputs;

constexpr std::uint16_t kBlackMaterialHoldsFlag = 0x0100;
constexpr std::uint32_t kSurroundedOrForcedMate = SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE;
constexpr std::uint32_t kPromotedMoveHeuristics = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;
constexpr int kPromotionChecksPlies = 13;
constexpr int kQueenPromotionPlies = 19;

// Unasked means that the guard failed and no scan was run, which is not the same as None, where
// the scan found no pawn. The surrounded-king rule runs the scan itself only for Unasked.
enum class TPromotionOutcome : std::uint8_t { Unasked, Found, None };

bool WhiteCanPromote(TChessboard* child) { return FindPromotableWhitePawn(child, TPromotionScanMode::Plain) != 0; }

// C1.
void MaterialAfterCapture(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const std::uint8_t* n = node->m_ucFigureCounts;
  // These counts come from the node, before the capture, so the man just taken is still among
  // them.
  if (n[FC_WHITE_QUEENS] + n[FC_WHITE_ROOKS] == 1) {
    r.m_shSecondary -= call.Has(SH_FINDFORCEDMATE) ? 6 : 2;
    if (n[FC_WHITE_PAWNS] == 0 && n[FC_WHITE_KNIGHTS] + n[FC_WHITE_BISHOPS] <= 1) r.m_shPrimary -= 11;
  } else if (n[FC_BLACK_QUEENS] + n[FC_BLACK_ROOKS] != 0) {
    r.m_shSecondary -= 2;
    // White is to move on the child, so what White can win at once comes off Black's side first.
    // With Black at 9, White at 5 and a gain of 3, 6 > 5 holds; with a gain of 4, 5 > 5 fails.
    if (SideMaterial(child, false) - GetImmediateGainOfSideToMove(child) > SideMaterial(child, true)) {
      r.m_shPrimary -= 2;
      if (!call.m_Call.m_bShallow && HasBlackPawnAboutToPromote(child)) --r.m_shPrimary;
    }
  }
}

// C2.
TPromotionOutcome PromotionAfterCapture(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  // Either the node's flag is enough, or one of the two heuristics together with more than three
  // Black pieces and a White piece material below Black's.
  const bool guard = (node->m_usNodeFlags & kBlackMaterialHoldsFlag) != 0 ||
                     (call.Has(kSurroundedOrForcedMate) && call.m_Call.m_ucBlackPieces > 3 &&
                      GetWhitePieceMaterial(node) < GetBlackPieceMaterial(node));
  if (!guard) return TPromotionOutcome::Unasked;
  if (WhiteCanPromote(r.m_pChild)) return TPromotionOutcome::Found;
  // With no White pawn able to promote, the primary score drops by the rank of the captured man,
  // so a bigger capture moves it further.
  r.m_shPrimary -= r.m_ucCapturedRank;
  return TPromotionOutcome::None;
}

// C3.
void SurroundedKingAfterCapture(TScorerCall& call, TPromotionOutcome outcome) {
  TReplyFacts& r = call.m_Reply;
  // The distance is measured from the king's square before the reply, which matters when the king
  // itself captures.
  if (!call.Has(SH_ASSERTBLACKKINGSURROUNDED) || call.m_Call.m_ucWhitePieces > 3 ||
      KingDistance(r.m_iTo, call.m_pNode->BlackKingSquare()) > 2)
    return;
  // Found leaves the score alone, and None is trusted without a second scan.
  if (outcome == TPromotionOutcome::None || (outcome == TPromotionOutcome::Unasked && !WhiteCanPromote(r.m_pChild)))
    r.m_shPrimary -= 5;
}

// C4.
void FewMenCapture(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const std::uint8_t* c = child->m_ucFigureCounts;
  if (call.m_Call.m_bReduced || (node->m_usNodeFlags & NF_DEPTH_VARIANT) == 0) return;
  if (node->EdgeDistanceOfBlackKing() != 0 || child->EdgeDistanceOfBlackKing() != 0) return;
  // While White keeps a queen or rook after the capture, only a captured man of rank 3 or more
  // goes on. Without them any captured man does.
  if (c[FC_WHITE_QUEENS] + c[FC_WHITE_ROOKS] != 0 && r.m_ucCapturedRank < 3) return;
  if (r.m_ucChildBlackKingFlights < 3) return;
  if (!CanWhiteCaptureOnSquare(child, FileOf(r.m_iTo), RankOf(r.m_iTo))) r.m_shPrimary -= 3;
}

// K0.
void OwnKingStep(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int king = node->BlackKingSquare();
  // Only a man arriving from at least two king steps away counts; one that was already beside the
  // king and shifts round it does not.
  if (KingDistance(r.m_iTo, king) != 1 || KingDistance(r.m_iFrom, king) < 2) return;
  // A capture beside the king is left out of this rule.
  if (node->m_ucSquares[r.m_iTo] != EMPTY && r.m_iFrom != r.m_iTo) return;
  const bool whiteBoxedIn = !call.m_Call.m_bReduced && SideMaterial(child, true) <= SideMaterial(child, false) &&
                            r.m_ucChildBlackKingFlights >= 2 && !WhiteKingHasLegalMove(child);
  if (!whiteBoxedIn) ++r.m_shSecondary;
}

void PromotionRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* node = call.m_pNode;
  TChessboard* child = r.m_pChild;
  const int kind = r.m_Move.PromotionKind();
  const int tf = FileOf(r.m_iTo), tr = RankOf(r.m_iTo);
  r.m_shSecondary -= 2;
  // Three answers: 1 attacked, 0 not attacked, -1 not asked in a reduced call. The later tests for
  // e <= 0 therefore treat an unasked square like an unattacked one.
  const int e = call.m_Call.m_bReduced ? -1 : (IsSquareAttackedByWhite(child, tf, tr) ? 1 : 0);
  // A new piece that is attacked and unguarded gets only the small change to the secondary score,
  // 3 in all for a queen and 2 for other kinds. The primary score and the mate search are not
  // reached.
  if (e == 1 && !IsSquareAttackedByBlack(child, tf, tr)) {
    if (kind == KIND_QUEEN) --r.m_shSecondary;
    return;
  }
  const int whitePieces = call.m_Call.m_ucWhitePieces;
  if (kind == KIND_QUEEN) {
    // The new primary score is worked out in d and stored once. From 10, with NF_DEPTH_VARIANT
    // set, two White pieces, a promoted-move heuristic and e at 0, it goes 10 - 6 = 4, then 3,
    // then 1; SH_SAVEQUEENROOK would make it -6.
    int d = r.m_shPrimary - ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0 || whitePieces <= 1 ? 6 : 4);
    if (call.PliesLeft() >= kQueenPromotionPlies) r.m_shSecondary -= 2;
    if (call.Has(kPromotedMoveHeuristics) && e <= 0) {
      --d;
      if (whitePieces <= 2) d -= 2;
    }
    r.m_shPrimary = static_cast<std::int16_t>(call.Has(SH_SAVEQUEENROOK) ? d - 7 : d);
  } else {
    // A lesser promotion is weighed by the rank of the new piece, looked up as if that piece had
    // been captured.
    r.m_shPrimary -= CaptureRank(call, static_cast<std::uint8_t>(kind), node);
    if (call.Has(SH_DONTLETPROMOTEDFIGUREMOVE) && e <= 0) r.m_shSecondary -= 2;
  }
  // PR5: a checking promotion against a boxed-in White king.
  if (child->m_cWhiteKingChecker < 0 || call.PliesLeft() < kPromotionChecksPlies ||
      CountWhiteKingFreeNeighbourSquares(child) > 2)
    return;
  // The search is skipped in forced-mate and orders-only calls and from search mode 2 upwards; the
  // reduction at the end still applies then.
  if (!call.m_bForcedMate && !call.m_bOrdersOnly && node->m_ucSearchMode < 2) {
    const int k = SearchShortMateIteratively(child, 2, 2, true);
    if (k != 0) {
      // A result of 3 also hands the repetition level up, and this must come before the verdict,
      // since the branch below may return.
      if (k == 3) PassRepetitionLevelUp(*call.m_pState, call.PliesLeft());
      if (!call.m_bDefence) {
        // The verdict is the negated search result, so 2 becomes -2, and the rest of the scoring
        // for this reply is left out.
        call.Decide(static_cast<TScorerVerdict>(-k));
        return;
      }
      // A defence call does not stop at the refutation: it reports it where the node asks for that
      // and goes on to the score below.
      if (ReportsRefutations(node)) ReportRefutation(node, r.m_Move);
    }
  }
  r.m_shSecondary -= 2;
}

}  // namespace

// The entry chooses where to join a chain of rules. General starts with the material, AfterCapture
// with the promotion question, and AfterPawnCapture runs only the few-men rule. The promotion
// outcome is handed straight to the surrounded-king rule, so those two must stay together and in
// this order.
void ScoreCaptureClosingAndPromotionRules(TScorerCall& call, TCaptureEntry entry) {
  TPromotionOutcome outcome = TPromotionOutcome::Unasked;
  switch (entry) {
    case TCaptureEntry::General:
      MaterialAfterCapture(call);
      [[fallthrough]];
    case TCaptureEntry::AfterCapture:
      outcome = PromotionAfterCapture(call);
      SurroundedKingAfterCapture(call, outcome);
      [[fallthrough]];
    case TCaptureEntry::AfterPawnCapture:
      FewMenCapture(call);
      break;
    case TCaptureEntry::None:
      break;
  }
  // From here on the rules run for every entry, None included, so quiet replies get them too. The
  // king's own moves are left out, as the rule is about another man stepping next to him.
  if (call.m_Reply.m_MovedMan != BLACK_KING) OwnKingStep(call);
  // Promotion comes last because it may decide the whole call with a verdict.
  if (call.m_Reply.m_Move.PromotionKind() != 0) PromotionRules(call);
}
