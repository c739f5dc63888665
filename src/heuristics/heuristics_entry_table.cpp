#include "heuristics/heuristics_entry_table.h"

#include "heuristics/choice/single_defence_keys.h"
#include "heuristics/choice/white_move_analysis.h"
#include "heuristics/filter/evaluate_white_move.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "heuristics/key_verification_rule.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "heuristics/scorer/ancestor_threat_test.h"
#include "heuristics/scorer/black_reply_scorer.h"
#include "heuristics/scorer/reply_scorer.h"

namespace {

TWhiteFilterResult FilterWhiteCandidates(TChessboard* node, int count, TMove* moves, bool heuristicPathHint) {
  int mateMoves = 0;
  std::uint8_t marked = 0;
  std::uint8_t unblockSwitched = 0;
  const int kept = ApplySpecialHeuristicsToWhiteMoves(node, count, moves, &mateMoves, &marked,
                                                      heuristicPathHint ? 1 : 0, &unblockSwitched);
  return {.m_Outcome = mateMoves != 0 ? TWhiteFilterOutcome::Mate : TWhiteFilterOutcome::Candidates,
          .m_ucMarked = marked,
          .m_bUnblockSwitched = unblockSwitched != 0,
          .m_iKept = kept,
          .m_iMateMoves = mateMoves};
}

template <bool ForcedMateMode, bool LogMoves, bool DefenceAnalysis>
TReplyScore ScoreFull(TChessboard* node, int count, TMove* replies) {
  return ReplyScoreOfCode(
      ScorerCode(FilterAndOrderBlackMoves<ForcedMateMode, LogMoves, DefenceAnalysis>(*node, count, replies)));
}
template <bool ForcedMateMode, bool LogMoves>
TReplyScore ScoreReduced(TChessboard* node, int count, TMove* replies) {
  return ReplyScoreOfCode(FilterAndOrderBlackMovesReduced<ForcedMateMode, LogMoves>(node, count, replies));
}

TReplyCheck CheckReply(TChessboard* afterReply, TMove* reply) {
  return ReplyCheckOfCode(IsMateDoubtfulAfterBlackMove(afterReply, reply));
}
TReplyCheck CheckReplyLogged(TChessboard* afterReply, TMove* reply) {
  return ReplyCheckOfCode(IsMateDoubtfulAfterBlackMoveLogged(afterReply, reply));
}

// The root preparation's member of the one-move evaluation.
std::int16_t EvaluateRootMove(TChessboard* root, TMoveEvaluation& e, bool quick, bool pinCount) {
  return EvaluateWhiteMove<false, false, true>(root, e, quick, pinCount, false);
}

}  // namespace

const THeuristicsEntry& HeuristicsLayerEntry() {
  static constexpr THeuristicsEntry kEntry{
      .FilterWhiteCandidates = FilterWhiteCandidates,
      .ScoreBlackReplies = {{ScoreFull<false, false, false>, ScoreFull<false, true, false>},
                            {ScoreFull<true, false, false>, ScoreFull<true, true, false>},
                            {ScoreFull<false, false, true>, ScoreFull<false, true, true>},
                            {ScoreReduced<false, false>, ScoreReduced<false, true>},
                            {ScoreReduced<true, false>, ScoreReduced<true, true>}},
      .FindMateOrTrackedPieceDeeper = FindMateOrTrackedPieceOnSquareDeeper,
      .WhiteMatesIfBlackHadPassed = ThreatensMateInThreeAtAncestor,
      .ReducedScorerOuterPlies = ReducedScorerOuterPlies,
      .CheckReply = {CheckReply, CheckReplyLogged},
      .PlanKeyVerification = PlanKeyVerification,
      .EvaluateRootMove = EvaluateRootMove,
      .AnalyseWhiteRootMoves = AnalyseWhiteMovesForHeuristicSelection,
      .FindKeyMoveWithSingleDefence = FindKeyMoveWithSingleDefence,
  };
  return kEntry;
}
