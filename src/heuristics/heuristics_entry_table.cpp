/*
 * Fits the heuristics' functions to the signatures of the node table and gathers them in one
 * constant table. The small wrappers turn integer codes, flags and out-parameters into the table's
 * typed results; functions that already fit are entered directly. Scorer variants are fixed as
 * template arguments at compile time, and a caller picks one at run time by its place in the
 * table. The wrappers keep no state between calls.
 */
#include "heuristics/heuristics_entry_table.h"

#include "heuristics/choice/root_analysis_routines.h"
#include "heuristics/choice/single_queen_mate_ordering.h"
#include "heuristics/filter/white_candidate_filter.h"
#include "heuristics/key_verification_rule.h"
#include "heuristics/reply_checks/per_reply_checks.h"
#include "heuristics/scorer/ancestor_threat_test.h"
#include "heuristics/scorer/black_reply_scorer.h"
#include "heuristics/scorer/reply_scorer.h"
#include "heuristics/sea_snake/capture_mate_search.h"
#include "heuristics/sea_snake/king_square_probes.h"
#include "heuristics/sea_snake/white_node_moves.h"

namespace {

// The out-values start at zero, so one the filter leaves alone reads as none. The count of mate
// moves alone decides the outcome: 2 gives Mate with m_iMateMoves 2, 0 gives Candidates, whatever
// number was kept.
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

// The full scorer's result takes two conversions, first to a code and then to the table's score.
// It takes the node by reference, so the pointer must not be null.
template <TScorerMode Mode, TScorerLog Log, TScorerNodes Nodes>
TReplyScore ScoreFull(TChessboard* node, int count, TMove* replies) {
  return ReplyScoreOfCode(ScorerCode(FilterAndOrderBlackMoves<Mode, Log, Nodes>(*node, count, replies)));
}
// The reduced scorer's result goes straight to ReplyScoreOfCode. It has no choice of nodes, which
// is why it fills two rows of the table where the full one fills three.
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

// The caller may pass null for afterPawnCaptures; the probe then gets null too and is not asked
// for that answer. Otherwise the answer goes through a local byte that starts at 0, so it reads
// false if the probe does not set it.
template <int Level>
std::uint8_t ProbeKingSquare(TChessboard* board, int file, int rank, const std::uint8_t* record,
                             TShortSquareList* kingSquares, bool* afterPawnCaptures) {
  std::uint8_t out = 0;
  const bool won = sea_snake::ProbeSquareReachRecursive<Level>(board, file, rank, record, kingSquares,
                                                               afterPawnCaptures != nullptr ? &out : nullptr);
  if (afterPawnCaptures != nullptr) *afterPawnCaptures = out != 0;
  return won ? 1 : 0;
}

// A null record is replaced by five NO_SQUARE entries, so the search is handed a real array in
// either case.
bool WinsAfterBlackMove(TChessboard* board, TMove blackMove, const std::uint8_t* record) {
  static constexpr std::uint8_t kNoPattern[5] = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE};
  return sea_snake::FindShortMateOrMateAfterCapture<5>(board, blackMove, nullptr,
                                                       record != nullptr ? record : kNoPattern);
}

}  // namespace

// The order of the entries is the callers' index. For ScoreBlackReplies the rows are search,
// forced mate, defence analysis, reduced and reduced forced mate, and the column is 0 for silent,
// 1 for logged: [2][1] is the logged full scorer for defence analysis. CheckReply has the same two
// columns, and ProbeKingSquare[i] probes at level i + 1.
const THeuristicsEntry& HeuristicsLayerEntry() {
  static constexpr THeuristicsEntry kEntry{
      .FilterWhiteCandidates = FilterWhiteCandidates,
      .ScoreBlackReplies = {{ScoreFull<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::Search>,
                             ScoreFull<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::Search>},
                            {ScoreFull<TScorerMode::ForcedMate, TScorerLog::Silent, TScorerNodes::Search>,
                             ScoreFull<TScorerMode::ForcedMate, TScorerLog::Logged, TScorerNodes::Search>},
                            {ScoreFull<TScorerMode::Search, TScorerLog::Silent, TScorerNodes::DefenceAnalysis>,
                             ScoreFull<TScorerMode::Search, TScorerLog::Logged, TScorerNodes::DefenceAnalysis>},
                            {ScoreReduced<false, false>, ScoreReduced<false, true>},
                            {ScoreReduced<true, false>, ScoreReduced<true, true>}},
      .FindMateOrTrackedPieceDeeper = FindMateOrTrackedPieceOnSquareDeeper,
      .WhiteMatesIfBlackHadPassed = ThreatensMateInThreeAtAncestor,
      .ReducedScorerOuterPlies = ReducedScorerOuterPlies,
      .CheckReply = {CheckReply, CheckReplyLogged},
      .PlanKeyVerification = PlanKeyVerification,
      .ProbeKingSquare = {ProbeKingSquare<1>, ProbeKingSquare<2>, ProbeKingSquare<3>},
      .WinsAfterBlackMove = WinsAfterBlackMove,
      .GenerateWhiteNodeMoves = sea_snake::GenerateWhiteNodeMoves,
      .KeepsSeaSnakeRootMove = IsMoveInSortIndications,
      .OrderWhiteMovesForSingleQueenMate = OrderWhiteMovesForSingleQueenMate,
      .OrderBlackRepliesForSingleQueenMate = OrderBlackRepliesForSingleQueenMate,
  };
  // The table has static storage, so its address stays valid and can be kept in a context's hooks.
  return kEntry;
}
