/*
 * Runs the rule families over one Black reply in a fixed order, each working on the reply facts
 * held in the call, with the closing rules last.
 */
#include "heuristics/scorer/rule_families.h"

void GradeReply(TScorerCall& call) {
  const TFigureCode man = call.m_Reply.m_MovedMan;
  ScoreKingNetAndRescueRules(call);
  ScoreCheckAndPinRules(call);
  if (SpecialHeuristicRulesApply(call)) ScoreSpecialHeuristicRules(call);
  const TCaptureEntry entry = CaptureRulesApply(call) ? ScoreCaptureRules(call) : TCaptureEntry::None;
  ScoreCaptureClosingAndPromotionRules(call, entry);
  // A decided call needs no sort byte, so the remaining families are skipped.
  if (call.m_bDecided) return;
  if (man == BLACK_KING) ScoreKingMoveRules(call);
  ScoreRunningPawnRule(call);
  if (man == BLACK_PAWN)
    ScorePawnMoveRules(call);
  else if (man != BLACK_KING)
    ScorePieceMoveRules(call);
  if (LoneWhiteQueenBlockApplies(call)) ScoreLoneWhiteQueenBlock(call);
  if (LightMaterialPawnRaceApplies(call)) ScoreLightMaterialPawnRace(call);
  ScoreSeventhRankPromotionRules(call);
  ApplyClosingRules(call);
}
