#include "board/heuristics_entry.h"

#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"

namespace {

// Nothing pruned, nothing decided, nothing objected to; the verification
// keeps every restriction of White's that the pass had.
TWhiteFilterResult KeepEveryCandidate(TChessboard*, int count, TMove*, bool) {
  return {.m_Outcome = TWhiteFilterOutcome::Candidates, .m_iKept = count};
}
TReplyScore KeepEveryReply(TChessboard*, int count, TMove*) { return {TReplyVerdict::Kept, count}; }
bool NoMateOrGoal(TChessboard*, int, int, int) { return false; }
bool NoMateAfterPass(TChessboard*, TChessboard*) { return false; }
TReplyCheck ObjectToNoReply(TChessboard*, TMove*) { return TReplyCheck::NoObjection; }
TVerificationPlan KeepWhiteRestricted(const TChessboard* root) { return {root->m_uiSpecialHeuristics}; }

constexpr THeuristicsEntry kPassThrough{
    .FilterWhiteCandidates = KeepEveryCandidate,
    .ScoreBlackReplies = {{KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply}},
    .FindMateOrTrackedPieceDeeper = NoMateOrGoal,
    .WhiteMatesIfBlackHadPassed = NoMateAfterPass,
    .CheckReply = {ObjectToNoReply, ObjectToNoReply},
    .PlanKeyVerification = KeepWhiteRestricted,
};

}  // namespace

const THeuristicsEntry& PassThroughHeuristicsEntry() { return kPassThrough; }

TWhiteFilterResult FilterWhiteCandidatesInVerification(TChessboard* node, int count, TMove* moves,
                                                       bool heuristicPathHint) {
  // The node's board carries no heuristic, so that nothing takes a Black
  // reply away; the filter alone sees the pass's word for White.
  const TChessboard saved = *node;
  node->m_uiSpecialHeuristics = StateOf(node).m_Root.m_uVerificationWhiteWord;
  node->m_iHeuristicsKey = ComputeHeuristicsKey(node);
  TWhiteFilterResult r = HeuristicsEntryOf(node).FilterWhiteCandidates(node, count, moves, heuristicPathHint);
  *node = saved;
  if (r.m_iKept > count || WhiteRestrictionAt(node) == TWhiteRestriction::Ordered) r.m_iKept = count;
  return r;
}
