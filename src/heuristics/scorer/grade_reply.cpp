#include "heuristics/scorer/rule_families.h"

void GradeReply(TScorerCall& call) {
  const TFigureCode man = call.m_Reply.m_MovedMan;
  ScoreKingNetAndRescueRules(call);
  ScoreCheckAndPinRules(call);
  ScoreSpecialHeuristicRules(call);
  const TCaptureEntry entry = ScoreCaptureRules(call);
  ScoreCaptureClosingAndPromotionRules(call, entry);
  if (call.m_bDecided) return;
  if (man == BLACK_KING) ScoreKingMoveRules(call);
  ScoreRunningPawnRule(call);
  if (man == BLACK_PAWN)
    ScorePawnMoveRules(call);
  else if (man != BLACK_KING)
    ScorePieceMoveRules(call);
  ScoreLoneWhiteQueenBlock(call);
  ScoreLightMaterialPawnRace(call);
  ScoreSeventhRankPromotionRules(call);
  ApplyClosingRules(call);
}
