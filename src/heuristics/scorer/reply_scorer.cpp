/*
 * Runs the scorer over a node's Black replies: set up the call, grade and sort the list in one or
 * two passes, then count what to keep. The entry template fills a TScorerCall, which carries all
 * facts and any decision between the steps, and swaps the node's heuristics word and key where
 * forced-mate mode asks for it. RunScorer drives the passes, and a decision in either pass ends it
 * at once.
 */
#include "heuristics/scorer/reply_scorer.h"

#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/scorer/final_score_and_sort.h"
#include "heuristics/scorer/forced_mate_key.h"
#include "heuristics/scorer/node_facts.h"
#include "heuristics/scorer/post_sort_check.h"
#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/rule_families.h"
#include "heuristics/scorer/scorer_call.h"
#include "heuristics/scorer/scorer_inputs.h"

namespace {

using namespace scorer_inputs;

constexpr int kRookPreferencePlies = 12;

enum class TPassEnd : std::uint8_t { Decided, SecondPass, Done };

// One pass over the replies; false when the call was decided.
bool ScorePass(TScorerCall& call, TMove* moves, int count) {
  ComputePassFacts(call);
  // The grading callback takes no index: the head has already left the current reply's facts in
  // call.m_Reply.
  return GradeRepliesOfPass(
      call, moves, count, [&call, moves](int i) { return RunReplyLoopHead(call, moves, i); },
      [&call] { GradeReply(call); });
}

// After a pass: the repetition cut, the safe-evasion bonus, the sort, and
// whether a second pass follows or the rook preference is skipped.
TPassEnd EndPass(TScorerCall& call, TMove* moves, int count, bool& preferRooks) {
  TChessboard* node = call.m_pNode;
  if (call.m_Pass.m_bRepetitionSeen) {
    // The stored level is only ever raised: 5 becomes 8 when the lowest repeated level is 8, while
    // 9 stays.
    std::uint16_t& level = RepetitionLevel(*call.m_pState, call.PliesLeft());
    if (level < call.m_Pass.m_usLowestRepeatedLevel) level = call.m_Pass.m_usLowestRepeatedLevel;
    call.Decide(TScorerVerdict::Repetition);
    return TPassEnd::Decided;
  }
  // The bonus changes scores, so it has to come before the sort.
  ApplySafeEvasionBonus(call, moves, count);
  SortRepliesByScore(moves, count);
  preferRooks = true;
  if (call.m_bSecondPass) return TPassEnd::Done;
  // A second pass is considered only with no king reply counted, Black not in check and one man
  // making all kept moves. Otherwise the rook preference is dropped as well.
  if (call.m_Pass.m_ucKingReplyCount != 0 || node->m_cBlackKingChecker >= 0 || count == 0 ||
      !AreAllKeptMovesByOneMan(node, moves, count)) {
    preferRooks = false;
    return TPassEnd::Done;
  }
  // One man makes the kept moves, so the first entry gives its square. Beside its king and
  // unattacked it needs no second pass: king 60, man 52 ends here, man 36 goes round again.
  const int first = moves[0].m_ucFrom;
  if (KingDistance(first, node->BlackKingSquare()) != 1 || IsSquareAttackedByWhite(node, FileOf(first), RankOf(first)))
    return TPassEnd::SecondPass;
  return TPassEnd::Done;
}

TScorerResult RunScorer(TScorerCall& call, TMove* moves, int count) {
  if (count == 0) return KeptReplies(0);
  ComputeCallFacts(call);
  bool preferRooks = true;
  for (;;) {
    if (!ScorePass(call, moves, count)) return call.m_Decision;
    const TPassEnd end = EndPass(call, moves, count, preferRooks);
    if (end == TPassEnd::Decided) return call.m_Decision;
    if (end == TPassEnd::Done) break;
    // With this set, EndPass can no longer ask for another pass, which bounds the loop at two.
    call.m_bSecondPass = true;
  }
  TChessboard* node = call.m_pNode;
  // preferRooks holds only after a pass found all kept replies made by one man, so looking at the
  // first entry's man is enough.
  if (preferRooks && call.PliesLeft() >= kRookPreferencePlies && node->m_ucSquares[moves[0].m_ucFrom] == BLACK_ROOK)
    PreferRepliesBesideWhiteKing(node, moves, count);
  const int kept = KeptCount(moves, count);
  if (call.m_bForcedMate) return KeptReplies(kept);
  return RunPostSortCheck(call, moves, kept);
}

}  // namespace

template <TScorerMode Mode, TScorerLog Log, TScorerNodes Nodes>
TScorerResult FilterAndOrderBlackMoves(TChessboard& node, int count, TMove* moves) {
  constexpr bool ForcedMateMode = Mode == TScorerMode::ForcedMate;
  TSearchStatePlain& st = State(&node);
  // Scorer calls can nest through the shared search state. Only the outermost records its board,
  // and putting the old flag back keeps an inner call from marking the outer one as finished.
  const bool wasActive = ScorerActive(st);
  if (!wasActive) OutermostScorerBoard(st) = &node;
  ScorerActive(st) = true;

  TScorerCall call;
  call.m_pNode = &node;
  call.m_pState = &st;
  call.m_bForcedMate = ForcedMateMode;
  call.m_bLogMoves = Log == TScorerLog::Logged;
  // The defence analysis reports, where a rule would decide, the refutation
  // it found and goes on scoring; the repetition rule, make-move's doubt and
  // the temporary register decide as in the other instances.
  call.m_bDefence = Nodes == TScorerNodes::DefenceAnalysis;
  // Read before the word is replaced below, as are the saved copies; afterwards it would describe
  // the replacement.
  call.m_bOrdersOnly = node.m_uiSpecialHeuristics == 0;
  call.m_uiSavedShWord = node.m_uiSpecialHeuristics;
  call.m_iSavedHeuristicsKey = node.m_iHeuristicsKey;
  const bool replaced = ForcedMateMode && (node.m_uiSpecialHeuristics & SH_FINDFORCEDMATE) != 0;
  if (replaced) {
    node.m_uiSpecialHeuristics = SH_FINDFORCEDMATE;
    node.m_iHeuristicsKey = ForcedMateHeuristicsKey(st);
  }

  // RunScorer has several returns, so it is kept a separate function and the restoring below
  // follows each of them.
  const TScorerResult result = RunScorer(call, moves, count);

  if (replaced) {
    node.m_uiSpecialHeuristics = call.m_uiSavedShWord;
    node.m_iHeuristicsKey = call.m_iSavedHeuristicsKey;
  }
  ScorerActive(st) = wasActive;
  return result;
}

// The template body is visible only here, so each instance declared extern in the header needs its
// definition in this list.
template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>(
    TChessboard&, int, TMove*);
template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::Search>(
    TChessboard&, int, TMove*);
template TScorerResult FilterAndOrderBlackMoves<TScorerMode::ForcedMate, TScorerLog::Silent, TScorerNodes::Search>(
    TChessboard&, int, TMove*);
template TScorerResult FilterAndOrderBlackMoves<TScorerMode::ForcedMate, TScorerLog::Logged, TScorerNodes::Search>(
    TChessboard&, int, TMove*);
template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::DefenceAnalysis>(
    TChessboard&, int, TMove*);
template TScorerResult FilterAndOrderBlackMoves<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::DefenceAnalysis>(
    TChessboard&, int, TMove*);
