// How dangerous a checking reply is and whether White simply answers it, a
// quiet reply after which Black threatens a check with material behind it,
// a reply that pins a White man against its king, and a reply that clears
// the promotion square of a Black pawn.

#include "board/attacker_lists.h"
#include "board/black_captures.h"
#include "board/board_geometry.h"
#include "board/make_white_move.h"
#include "board/pins_and_exposure.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/mobile_black_material.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_services.h"
#include "heuristics/scorer/side_material.h"
#include "predicates/capture_safety.h"
#include "predicates/check_answer_predicates.h"
#include "predicates/king_zone_coverage.h"
#include "predicates/man_capture_tests.h"
#include "predicates/mate_threat_services.h"
#include "predicates/material_and_line_scans.h"
#include "predicates/promotion_defences.h"
#include "predicates/side_move_lists.h"
#include "predicates/white_attacker_lists.h"

namespace {

constexpr int kFreeCheckPlies = 19;
constexpr int kMaterialThreatMargin = 11;
constexpr int kMaterialThreatFlights = 3;

// Kings are left out: a queen, a knight and two pawns give 9 + 3 + 2 = 14.
int WhiteMaterialOf(const TChessboard* board) {
  const std::uint8_t* c = board->m_ucFigureCounts;
  return 9 * c[FC_WHITE_QUEENS] + 5 * c[FC_WHITE_ROOKS] + 3 * (c[FC_WHITE_BISHOPS] + c[FC_WHITE_KNIGHTS]) +
         c[FC_WHITE_PAWNS];
}

// Block 5, after the second-pass shortcut. Returns false when the reply
// goes straight to the pin rule.
bool CheckGradingRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TChessboard* node = call.m_pNode;
  // The flat 15 replaces all the grading below, and the false result also skips the answer rules.
  if (call.m_bSecondPass) {
    r.m_shPrimary -= 15;
    return false;
  }
  if (r.m_Move.PromotionKind() == KIND_KNIGHT) {
    r.m_shSecondary -= 2;
  } else if ((node->m_usNodeFlags & NF_DEPTH_VARIANT) != 0) {
    r.m_shPrimary -= 3;
    if (r.m_MovedMan == BLACK_QUEEN) --r.m_shSecondary;
  } else if (call.PliesLeft() > kFreeCheckPlies && IsLastMovedFigureCapturableForFree(child)) {
    // White wins the checking man for nothing, so its rank is set against the credit: rank 3 gives
    // 3 - 5 = -2, where the ordinary check below gets -6.
    r.m_shSecondary = static_cast<std::int16_t>(r.m_shSecondary + CaptureRank(call, KindOf(r.m_MovedMan), node) - 5);
    if (TestBlackDefenceOfPawnSquare(child, r.m_iTo, 0)) ++r.m_shSecondary;
  } else {
    r.m_shSecondary -= 6;
  }
  // Past this line the check comes from a man other than the one moved, alone or as half of a
  // double check.
  if (child->m_cWhiteKingChecker == r.m_iTo) return true;
  const int to = r.m_iTo;
  // False only when the White king touches the moved man and Black does not cover it, so that the
  // king could take it.
  r.m_bUncapturedDiscoveredCheck =
      !(KingDistance(child->WhiteKingSquare(), to) <= 1 && !IsSquareAttackedByBlack(child, FileOf(to), RankOf(to)));
  if (!r.m_bUncapturedDiscoveredCheck || call.m_Call.m_ucWhitePieces > 2) return true;
  if (r.m_ucCapturedKind != 0) r.m_shSecondary -= PlainCaptureRank(r.m_ucCapturedKind, node);
  const std::uint8_t h = FindWhiteQueenOrRookSquare(child);
  // White must meet the check first, which leaves the attacked queen or rook in danger. A Black
  // reply moves no White man, so h holds the same man in node and child.
  if (h != NO_SQUARE && DoesFigureAttackSquare(child, h, to))
    r.m_shPrimary -= PlainCaptureRank(KindOf(node->m_ucSquares[h]), node);
  return true;
}

void PenaltyP1(TScorerCall& call) {
  // Despite the name this moves the reply forward, by 1, or by 2 when SidePieces gives at most 2.
  --call.m_Reply.m_shPrimary;
  if (SidePieces(call.m_Reply.m_pChild, true) <= 2) --call.m_Reply.m_shPrimary;
}

// Block 6; the answering White man's square (255 none) for Block 7.
std::uint8_t AnswerToCheckRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const TChessboard* node = call.m_pNode;
  const std::uint8_t a = FindWhiteAnswerToCheck(child);
  if (a == NO_SQUARE) return a;
  // A double check has no single checker square, so the moved man's square is used.
  const int c = child->m_cWhiteKingChecker == CHECKER_DOUBLE ? r.m_iTo : child->m_cWhiteKingChecker;
  if (CanWhiteBlockCheck(child)) return a;
  const int cf = FileOf(c), cr = RankOf(c);
  // White cannot block, and the king is too far away to take. If no White man attacks the checker,
  // White has to move the king, and the reply gains.
  if (KingDistance(child->WhiteKingSquare(), c) >= 2) {
    if (!IsSquareAttackedByWhite(child, cf, cr)) PenaltyP1(call);
    return a;
  }
  TAttackerList list;
  int n = ListWhiteAttackersOfSquare(child, cf, cr, list);
  // Pinned attackers are dropped only from a list of two or more; a single attacker counts as it
  // stands.
  if (n > 1) {
    int unpinned = 0;
    for (int i = 0; i < n; ++i) unpinned += list[i] < ATTACKER_PINNED;
    n = unpinned;
  }
  if (n == 0) {
    PenaltyP1(call);
  } else if (n == 1) {
    // The one capture left is treated as the king's, and a king may not take a covered man.
    if (IsSquareAttackedByBlack(child, cf, cr)) {
      PenaltyP1(call);
    } else if (node->m_ucFigureCounts[FC_BLACK_KNIGHTS] != 0 &&
               ((node->m_ucSquares[a] & KIND_ROOK) != 0 || call.m_Call.m_ucWhitePieces <= 2)) {
      // The king's capture is played on a copy, so the child stays intact for the rules that
      // follow. With no slot to copy into, the knight test is left out.
      TChessboard* grandchild = CopyIntoChildSlot(child);
      if (grandchild != nullptr) {
        TMove capture = MakeMove(child->WhiteKingSquare(), c);
        MakeWhiteMove(grandchild, capture);
        if (CanBlackKnightSafelyAttackSquare(grandchild, a)) {
          r.m_shPrimary -= SidePieces(child, true) <= 2 ? 2 : 1;
          r.m_shPrimary -= CaptureRank(call, KindOf(child->m_ucSquares[c]), node);
        }
      }
    }
  }
  return a;
}

// Block 7.
void StrongSideCheckRule(TScorerCall& call, std::uint8_t answer) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  const int f = FileOf(r.m_iTo), rank = RankOf(r.m_iTo);
  if (answer == NO_SQUARE && !CanBlackFigureCaptureWhitePiece(child, r.m_iTo)) return;
  if (IsSquareCoveredByWhitePawn(child, f, rank)) return;
  // The moved man must be out of White's reach or covered; the Black king does not count as cover.
  if (!IsSquareAttackedByWhite(child, f, rank) || IsSquareAttackedByBlackWithoutKing(child, f, rank))
    r.m_shPrimary -= 5;
}

// Block 8.
void MaterialThreatRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  int m = SumSafeBlackMaterial(child);
  const int flights = r.m_ucChildBlackKingFlights;
  // Safe material of 14 with 2 Black pawns in the node leaves 12, which passes the margin of 11;
  // four flights then raise it to 18, enough against a White total of 17.
  if (m - call.m_pNode->m_ucFigureCounts[FC_BLACK_PAWNS] >= kMaterialThreatMargin && flights >= kMaterialThreatFlights)
    m += flights;
  if (m > WhiteMaterialOf(child) && flights != 0 && CanBlackGiveCheck(child)) --r.m_shSecondary;
}

// The pin rule does not apply when the moved line piece left a line to the
// White king on which one White man that cannot move along it stood alone.
bool LeavesShieldedLine(const TScorerCall& call) {
  const TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  const TFigureCode m = r.m_pChild->m_ucSquares[r.m_iTo];
  const int king = r.m_pChild->WhiteKingSquare();
  const int from = r.m_iFrom;
  const bool straight = FileOf(from) == FileOf(king) || RankOf(from) == RankOf(king);
  const bool diagonal = !straight && board_geometry::AreAligned(from, king);
  const std::uint8_t lineBit = straight ? KIND_ROOK : KIND_BISHOP;
  if (!(straight || diagonal) || (m & lineBit) == 0 || from == king) return false;
  const int step = board_geometry::LineFromTo(from, king).step;
  int between = -1;
  // From a rook on 60 to a king on 4 the step is -8. A White knight on 28, alone between them,
  // keeps the answer open; a second man on the line, or a White rook as the only one, makes it
  // false.
  for (int s = from + step; s != king; s += step) {
    if (node->m_ucSquares[s] == EMPTY) continue;
    if (between >= 0) return false;
    between = s;
  }
  if (between < 0) return false;
  const TFigureCode man = node->m_ucSquares[between];
  if (!IsWhite(man) || man == WHITE_PAWN || (man & lineBit) != 0) return false;
  // If White could already take the piece where it stood, leaving that line does not count and the
  // pin rule still applies.
  return !IsManCapturableByWhite(const_cast<TChessboard*>(node), from);
}

// Block 9.
void PinRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  TChessboard* child = r.m_pChild;
  // When Black's material holds, a pin counts in the primary score even in a shallow call;
  // otherwise it counts only in the secondary score, and shallow calls skip it.
  const bool primary = call.m_Pass.m_bBlackMaterialHolds;
  if (!primary && call.m_Call.m_bShallow) return;
  if (LeavesShieldedLine(call)) return;
  const std::uint8_t pin = TestPinByLastBlackMove(child);
  if (pin == 0) return;
  const int f = FileOf(r.m_iTo), rank = RankOf(r.m_iTo);
  if (primary) {
    // A pin value of 2 takes 5 off the primary score here, but only 2 off the secondary score in
    // the other branch.
    if (!IsSquareAttackedByWhite(child, f, rank) || IsSquareAttackedByBlackWithoutKing(child, f, rank))
      r.m_shPrimary -= pin == 1 ? 2 : 5;
  } else if (!IsManCapturableByWhite(child, r.m_iTo)) {
    r.m_shSecondary -= pin;
  }
}

// Block 10.
void PromotionSquareClearingRule(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const TChessboard* node = call.m_pNode;
  const int from = r.m_iFrom, to = r.m_iTo;
  if (RankOf(from) != 0 || node->m_ucSquares[from + 8] != BLACK_PAWN) return;
  // Stepping along the first rank in front of another Black pawn only trades one blocked promotion
  // for another.
  if (RankOf(to) == 0 && to != from && node->m_ucSquares[to + 8] == BLACK_PAWN) return;
  r.m_shSecondary -= 7;
  // The signed cast makes a byte of 128 or more negative: 255 would read as -1 and earn the extra
  // point.
  if (!call.m_Call.m_bReduced &&
      static_cast<std::int8_t>(EvaluateBlackPromotionSquare(r.m_pChild, FileOf(from), 1)) <= 0)
    --r.m_shSecondary;
}

}  // namespace

void ScoreCheckAndPinRules(TScorerCall& call) {
  TReplyFacts& r = call.m_Reply;
  const bool checking = r.m_pChild->m_cWhiteKingChecker != CHECKER_NONE;
  if (checking) {
    // A shallow call still grades the check but skips the answer rules. AnswerToCheckRule has to
    // come first, because StrongSideCheckRule needs the square it returns.
    if (CheckGradingRule(call) && !call.m_Call.m_bShallow) {
      const std::uint8_t answer = AnswerToCheckRule(call);
      if (call.m_Pass.m_bBlackMaterialHolds) StrongSideCheckRule(call, answer);
    }
  } else if (!call.m_Call.m_bShallow && !call.m_Pass.m_bBlackCanCheck) {
    MaterialThreatRule(call);
  }
  PinRule(call);
  PromotionSquareClearingRule(call);
}
