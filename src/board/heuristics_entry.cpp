/*
 * Supplies two things to the search: answers that leave its decisions unchanged, gathered in one
 * constant table, and the two steps by which the verification of a candidate key uses the
 * heuristics. The first step runs the White filter on the node under another heuristic word, then
 * puts the whole board back. The second takes nothing from a Black-reply scorer but its order.
 * Both work in place on the caller's move list, so the new order outlasts the call.
 */
#include "board/heuristics_entry.h"

#include <algorithm>

#include "board/evasions.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/move_generators.h"
#include "board/side_moves_in_spill_room.h"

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
// A pass without heuristics gives the word 0, under which WhiteRestrictionAt answers Ordered and
// no candidate is dropped.
TVerificationPlan KeepWhiteRestricted(const TChessboard* root) { return {root->m_uiSpecialHeuristics}; }

std::uint16_t NoReducedScorer(const TChessboard*) { return 0; }

std::uint8_t NoKingSquare(TChessboard*, int, int, const std::uint8_t*, TShortSquareList* kingSquares,
                          bool* afterPawnCaptures) {
  // Both outputs are optional. They are reset so that the answer 0 never comes with squares or a
  // flag left from an earlier probe.
  if (kingSquares != nullptr) kingSquares->Clear();
  if (afterPawnCaptures != nullptr) *afterPawnCaptures = false;
  return 0;
}
bool NoWinAfterBlackMove(TChessboard*, TMove, const std::uint8_t*) { return false; }
bool KeepWhiteOrder(TChessboard*, int, TMove*, int) { return false; }
int KeepEveryReplyInOrder(TChessboard*, int count, TMove*, int) { return count; }

TWhiteNodeMoves EveryWhiteMove(TChessboard* node, TMove* moves) {
  return {ListSideMovesInSpillRoom<true>(node, moves), false};
}
bool KeepEveryRootMove(const TChessboard*, TMove) { return true; }

// An entry left out here would be a null pointer, which the helpers call without a test; a missing
// scorer row compiles too.
constexpr THeuristicsEntry kPassThrough{
    .FilterWhiteCandidates = KeepEveryCandidate,
    .ScoreBlackReplies = {{KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply},
                          {KeepEveryReply, KeepEveryReply}},
    .FindMateOrTrackedPieceDeeper = NoMateOrGoal,
    .WhiteMatesIfBlackHadPassed = NoMateAfterPass,
    .ReducedScorerOuterPlies = NoReducedScorer,
    .CheckReply = {ObjectToNoReply, ObjectToNoReply},
    .PlanKeyVerification = KeepWhiteRestricted,
    .ProbeKingSquare = {NoKingSquare, NoKingSquare, NoKingSquare},
    .WinsAfterBlackMove = NoWinAfterBlackMove,
    .GenerateWhiteNodeMoves = EveryWhiteMove,
    .KeepsSeaSnakeRootMove = KeepEveryRootMove,
    .OrderWhiteMovesForSingleQueenMate = KeepWhiteOrder,
    .OrderBlackRepliesForSingleQueenMate = KeepEveryReplyInOrder,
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
  // With a plan word of 0, a filter that keeps 12 of 40 candidates still yields 40, in the
  // filter's order.
  if (r.m_iKept > count || WhiteRestrictionAt(node) == TWhiteRestriction::Ordered) r.m_iKept = count;
  return r;
}

void OrderRepliesForVerification(TChessboard* node, int count, TMove* replies, TScoreBlackReplies scorer) {
  // A count above MAX_MOVES would overrun the local arrays, so the list then keeps its order.
  if (count <= 1 || count > MAX_MOVES) return;
  TMove scored[MAX_MOVES];
  std::copy(replies, replies + count, scored);
  scorer(node, count, scored);
  TMove ordered[MAX_MOVES];
  bool taken[MAX_MOVES] = {};
  int n = 0;
  // Replies A B C D scored as C A A A give C A here: a taken reply matches no second time.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (!taken[j] && MovesEqual(replies[j], scored[i])) {
        taken[j] = true;
        ordered[n++] = replies[j];
        break;
      }
  // B and D follow in their given order, so exactly count entries are filled before the copy back.
  for (int j = 0; j < count; ++j)
    if (!taken[j]) ordered[n++] = replies[j];
  std::copy(ordered, ordered + count, replies);
}
