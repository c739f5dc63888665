#pragma once
// The scoring rules of the Black-reply scorer, one family per file, each
// changing the reply's two score parts (and, for a few, the call's pass
// facts). The order in which they run is GradeReply's.

#include "heuristics/scorer/scorer_call.h"

// Where the capture rules hand a capturing reply on to the closing capture
// rules; a reply that captures nothing enters at the own-king step.
enum class TCaptureEntry : std::uint8_t { None, General, AfterCapture, AfterPawnCapture };

// Edge-king net, promotion candidate, threatened-piece rescue and escape.
void ScoreKingNetAndRescueRules(TScorerCall& call);
// Check grading, answer to check, strong-side check, material threat, pin,
// promotion-square clearing.
void ScoreCheckAndPinRules(TScorerCall& call);
// The rules of the special heuristics: figures not to unblock, surrounded
// king, sea snake, centre steps, sweeping rook, main diagonal.
void ScoreSpecialHeuristicRules(TScorerCall& call);
// The capture rules; they say where the closing capture rules begin.
TCaptureEntry ScoreCaptureRules(TScorerCall& call);
// The closing capture rules, the own-king step and the promotion rules (the
// short mate probe of a checking promotion may decide the node).
void ScoreCaptureClosingAndPromotionRules(TScorerCall& call, TCaptureEntry entry);
// The Black king's moves.
void ScoreKingMoveRules(TScorerCall& call);
// Every reply: the re-judged running pawns; a pawn reply: its own rules.
void ScoreRunningPawnRule(TScorerCall& call);
void ScorePawnMoveRules(TScorerCall& call);
// Bishop, knight, rook and queen moves.
void ScorePieceMoveRules(TScorerCall& call);
// Attacks on White's lone queen.
void ScoreLoneWhiteQueenBlock(TScorerCall& call);
// The light-material race of White's advanced pawn.
void ScoreLightMaterialPawnRace(TScorerCall& call);
// White's seventh-rank promotion stopped or allowed.
void ScoreSeventhRankPromotionRules(TScorerCall& call);
// The closing rules every graded reply passes.
void ApplyClosingRules(TScorerCall& call);

// The first tests of the families most replies pass untouched, kept here
// so that GradeReply asks them before the call: a family that cannot apply
// at the node (or to the reply) then costs no call.
inline bool SpecialHeuristicRulesApply(const TScorerCall& call) {
  return call.Sh() != 0 || call.m_Pass.m_shMainDiagonalPiece != NO_SQUARE;
}
inline bool CaptureRulesApply(const TScorerCall& call) { return call.m_Reply.m_ucCapturedKind != 0; }
inline bool LoneWhiteQueenBlockApplies(const TScorerCall& call) {
  return call.m_Reply.m_pChild->m_ucFigureCounts[FC_WHITE_QUEENS] == 1;
}
inline bool LightMaterialPawnRaceApplies(const TScorerCall& call) {
  const int pawn = call.m_Pass.m_ucAdvancedWhitePawn;
  // The most advanced free pawn stands below the eighth rank.
  return (call.m_pNode->m_usNodeFlags & NF_LIGHT_MATERIAL) != 0 && pawn != NO_SQUARE && RankOf(pawn) <= 6;
}

// All of them in their order.
void GradeReply(TScorerCall& call);
