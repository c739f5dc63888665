// White's promotion on the seventh rank, before and after the reply: a
// reply that stops it is tried much earlier, one that allows it later.

#include "board/attacker_lists.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/scorer/capture_and_vacated_square_tests.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/capture_safety.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/man_capture_tests.h"
#include "predicates/white_promotion_scan.h"

namespace {

// From this many plies left on, a stopped promotion also lowers the secondary score part.
constexpr int kDeepNodePlies = 19;
constexpr std::uint32_t kPromotedFigureBits = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;

// Checker codes outside 0 to 63 name no square and must not be used as a board index.
bool IsCheckerSquare(int w) { return w >= 0 && w < 64; }

// The pawn is stopped only by a check that White can meet.
bool IsStoppedOnlyByCheck(TScorerCall& call, int pawn) {
  TChessboard* child = call.m_Reply.m_pChild;
  const int w = child->m_cWhiteKingChecker;
  // A captured pawn or a blocked square in front of it is a real stop, whatever the check does.
  if (call.m_Reply.m_iTo == pawn || child->m_ucSquares[pawn + 8] != EMPTY) return false;
  if (IsWhiteManPinnedOffLine(child, pawn, pawn + 8) || !IsCheckerSquare(w)) return false;
  if (!TestBlackDefenceOfPawnSquare(child, w, 0)) return false;
  // The caller gets here after the Plain scan found no pawn, so a pawn found by the Relaxed scan
  // is one that only the stricter mode rules out.
  return FindPromotableWhitePawn(child, TPromotionScanMode::Relaxed) != 0;
}

// A single guard of the promotion square that itself holds.
bool IsPromotionSquareHeldByOneGuard(TChessboard* child, int pawn) {
  const int file = FileOf(pawn);
  TAttackerList list;
  const std::uint8_t n = KingDistance(child->WhiteKingSquare(), SquareAt(file, 7)) == 1
                             ? ListBlackAttackersWithXRaysVacating(child, file, list, pawn)
                             : ListBlackAttackersVacating(child, file, list, pawn);
  // With two or more guards this is false, so the reply keeps its bonus for stopping the pawn.
  return n == 1 && TestBlackDefenceOfPawnSquare(child, list[0] & ATTACKER_SQUARE_MASK, 0);
}

// Lowers the primary part, which moves the reply forward in the order. The least bonus is 4 + 1 =
// 5. The most is 4 + 2 + 3 + 7 + 1 + 1 = 18, with at most one piece, both heuristics set and no
// White queen left.
void PromotionStoppedRule(TScorerCall& call, int pawn) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TChessboard* node = call.m_pNode;
  // The scan covers the whole board, so a promotion still open to another pawn also ends the rule.
  if (FindPromotableWhitePawn(child, TPromotionScanMode::Plain) != 0) return;
  const bool stoppedByCheck = IsStoppedOnlyByCheck(call, pawn);
  if (IsPromotionSquareHeldByOneGuard(child, pawn) || stoppedByCheck) return;
  const int pieces = SidePieces(node, true);
  int p = r.m_shPrimary - 4;
  if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0 || pieces <= 1) p -= 2;
  if (node->m_usPliesLeft >= kDeepNodePlies) r.m_shSecondary -= 2;
  if (call.Has(kPromotedFigureBits)) p -= pieces <= 2 ? 3 : 1;
  if (call.Has(SH_SAVEQUEENROOK)) p -= 7;
  p -= 1;
  // Queens are counted after the reply, so capturing the last White queen earns this point, while
  // the pieces above are counted before it.
  if (child->m_ucFigureCounts[FC_WHITE_QUEENS] == 0) p -= 1;
  r.m_shPrimary = static_cast<std::int16_t>(p);
}

// Runs when no promoting pawn was known before the reply, so a pawn found now was let through by
// it. Raising the primary part moves the reply back.
void PromotionAllowedRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  if (call.m_Call.m_bShallow) return;
  if (FindPromotableWhitePawn(child, TPromotionScanMode::Plain) != 0) {
    r.m_shPrimary += child->m_ucFigureCounts[FC_WHITE_QUEENS] != 0 ? 1 : 2;
    return;
  }
  // The second way to be penalised: the moved man itself gives the check that holds the pawn up,
  // but it can be taken. A discovered check does not count here.
  if (call.m_Call.m_bReduced || child->m_cWhiteKingChecker != r.m_iTo) return;
  if (!IsLastMovedFigureCapturableForFree(child) || !TestBlackDefenceOfPawnSquare(child, r.m_iTo, 0)) return;
  if (FindPromotableWhitePawn(child, TPromotionScanMode::Relaxed) != 0) ++r.m_shPrimary;
}

}  // namespace

void ScoreSeventhRankPromotionRules(TScorerCall& call) {
  // The cast turns 255 into -1, so no pawn leads to the other rule. Zero does as well, which loses
  // nothing, as a seventh-rank pawn stands on 48 to 55.
  const int pawn = static_cast<std::int8_t>(call.m_Pass.m_ucPromotingWhitePawn);
  if (pawn > 0)
    PromotionStoppedRule(call, pawn);
  else
    PromotionAllowedRule(call);
}
