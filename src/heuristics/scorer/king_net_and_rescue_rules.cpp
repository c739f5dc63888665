// The first rule blocks of every reply: a net around an edge-bound White
// king, the Black pawn about to promote, the rescue of a threatened Black
// piece, and the escape of a piece that stood en prise. They set the
// starting values of the two score parts.

#include "board/pins_and_exposure.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_services.h"
#include "predicates/man_capture_tests.h"
#include "predicates/mate_threat_services.h"
#include "predicates/uncapturable_checks.h"
#include "predicates/white_king_neighbourhood.h"

namespace {

bool IsOnEdge(int file, int rank) { return file == 0 || file == 7 || rank == 0 || rank == 7; }

// Block 1.
void EdgeKingNetRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TChessboard* node = call.m_pNode;
  // A Black reply does not move the White king, so the node's coordinates hold for the child too.
  if (!IsOnEdge(node->m_cWhiteKingFile, node->m_cWhiteKingRank)) return;
  if (!IsBlackPieceNearWhiteKing(child, FileOf(r.m_iTo), RankOf(r.m_iTo))) return;
  if (CountWhiteKingFreeNeighbourSquares(child) > 1 || HasWhiteKingSquareNotCoveredByWhite(child)) return;
  if (IsManCapturableByWhite(child, r.m_iTo)) return;
  // The king must be without a legal move, and a check must either stand already or be available
  // to Black next. Lower scores are tried earlier.
  if ((child->m_cWhiteKingChecker >= 0 || CanBlackGiveCheck(child)) && !WhiteKingHasLegalMove(child))
    r.m_shSecondary = -1;
}

// Block 2.
void PromotionCandidateRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  TChessboard* node = call.m_pNode;
  const int p = call.m_Call.m_ucPromotingBlackPawn;
  if (r.m_iFrom == p) return;
  // v grows with the risk to the pawn. With White not in check, a capturable pawn costs 1 if Black
  // guards it and no White pawn covers it, otherwise 4.
  int v = 0;
  if (IsManCapturableByWhite(child, p)) {
    if (child->m_cWhiteKingChecker < 0) {
      v = !IsSquareCoveredByWhitePawn(child, FileOf(p), RankOf(p)) &&
                  IsSquareAttackedByBlack(child, FileOf(p), RankOf(p))
              ? 1
              : 4;
    } else {
      // When the reply gives check, the pawn counts as lost only if the White king stands beside
      // it and Black does not guard it. The guard is tested on the node with the king's square
      // treated as left.
      const int wk = node->WhiteKingSquare();
      v = KingDistance(wk, p) == 1 && !IsSquareAttackedByBlackOrKingVacating(node, FileOf(p), RankOf(p), wk) ? 4 : 0;
    }
  }
  // A guarded but capturable pawn goes from 1 to 0 here. The mark set on the pass outlives this
  // reply and stands until ComputePassFacts clears it.
  if (!call.m_Call.m_bReduced && call.m_Call.m_ucBlackKingFlights > 1 &&
      !CanWhiteGiveUncapturableCheck(child, 255, 0)) {
    --v;
    call.m_Pass.m_bSafeEvasionBlocked = true;
  }
  // Another man in front of the pawn blocks its step, which costs a point unless the pawn can
  // capture diagonally. The file tests keep p - 9 and p - 7 from wrapping round the board edge.
  if (r.m_iTo == p - 8) {
    const int f = FileOf(p);
    const bool left = f > 0 && IsWhite(node->m_ucSquares[p - 9]);
    const bool right = f < 7 && IsWhite(node->m_ucSquares[p - 7]);
    if (!left && !right) ++v;
  }
  // This assigns rather than adds, so it has to run before RescueAndEscapeRules, which adjusts the
  // primary score.
  r.m_shPrimary = static_cast<std::int16_t>(v);
}

// The result depends on the node and the origin square alone, so consecutive replies by one man
// share a single test.
bool StoodEnPrise(TScorerCall& call) {
  TScorerPassFacts& p = call.m_Pass;
  const int from = call.m_Reply.m_iFrom;
  if (from != p.m_ucWinnableCacheSquare) {
    p.m_ucWinnableCacheSquare = static_cast<std::uint8_t>(from);
    p.m_bWinnableCacheValue = IsManWinnableByWhite(call.m_pNode, from);
  }
  return p.m_bWinnableCacheValue;
}

// Blocks 3 and 4.
void RescueAndEscapeRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TChessboard* node = call.m_pNode;
  const bool enPrise = StoodEnPrise(call);
  const bool checkByMoverOnly = child->m_cWhiteKingChecker == CHECKER_NONE || child->m_cWhiteKingChecker == r.m_iTo;
  const int q = call.m_Call.m_ucThreatenedBlackPiece;
  const bool otherThreatened = q != NO_SQUARE && q != r.m_iFrom;
  // If the moved man was itself en prise and is worth at least as much as the piece on q, the
  // reply is judged as an escape, not as a rescue.
  const bool excluded = otherThreatened && enPrise &&
                        FigureValueByType[KindOf(r.m_MovedMan)] >= FigureValueByType[KindOf(node->m_ucSquares[q])];
  if (checkByMoverOnly && otherThreatened && !excluded) {
    if (IsManWinnableByWhite(child, q)) return;
    const int b = !IsSquareCoveredByWhitePawn(child, FileOf(q), RankOf(q)) && IsManCapturableByBlack(child, q) ? 1 : 0;
    // A rescued piece of rank 3 gives -3, or -2 when b is 1.
    const int d = CaptureRank(call, KindOf(node->m_ucSquares[q]), node);
    if (call.Has(SH_ASSERTBLACKKINGSURROUNDED))
      r.m_shPrimary = static_cast<std::int16_t>(r.m_shPrimary + b - d);
    else
      r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + b - d);
    return;
  }
  if (!enPrise || call.m_bSecondPass || call.Has(SH_ASSERTBLACKKINGSURROUNDED) || !checkByMoverOnly) return;
  if (otherThreatened && !excluded) return;
  if (!IsManWinnableByWhite(child, r.m_iTo))
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary - CaptureRank(call, KindOf(r.m_MovedMan), node));
}

}  // namespace

void ScoreKingNetAndRescueRules(TScorerCall& call) {
  // Shallow nodes stop here because ComputeCallFacts works out neither the king flights nor the
  // promoting pawn for them.
  if (call.m_Call.m_bShallow) return;
  if (!call.m_Call.m_bReduced) EdgeKingNetRule(call);
  if (call.m_Call.m_bBlackPawnPromotes) PromotionCandidateRule(call);
  if (call.m_Reply.m_MovedMan > BLACK_PAWN) RescueAndEscapeRules(call);
}
