#include "board/heuristics_entry.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_evaluation.h"
#include "board/move_generators.h"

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

using board_geometry::IsCorner;
using board_geometry::IsEdgeSquare;

// Every legal Black reply counts as surviving: the check facts and the
// kinds of the replies, nothing searched.
std::int16_t CountEveryReply(TChessboard* root, TMoveEvaluation& e, bool, bool) {
  TChessboard* child = ChildSlotOf(root);
  *child = *root;
  child->m_pParent = root;
  e.m_pBoard = child;
  TMove move = e.m_Move;
  if (move.IsNull() || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return EVALUATION_ILLEGAL;
  e.m_bCheck = child->m_cBlackKingChecker != CHECKER_NONE;
  e.m_bIndirectCheck = e.m_bCheck && child->m_cBlackKingChecker != e.m_Move.m_ucTo;
  TMove replies[MAX_MOVES + FIGURE_MOVE_ROOM];
  int count = 0;
  if (child->m_cBlackKingChecker != CHECKER_NONE) {
    count = GenerateBlackEvasions(child, replies);
  } else {
    for (int square = 0; square < 64 && count <= MAX_MOVES; ++square)
      if (IsBlack(child->m_ucSquares[square])) count += GenerateBlackFigureMoves(child, square, replies + count);
  }
  const int king = child->BlackKingSquare();
  std::int16_t survivors = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = ChildSlotOf(child);
    *grandchild = *child;
    grandchild->m_pParent = child;
    TMove reply = replies[i];
    if (MakeBlackMove(grandchild, reply, false) == MAKE_MOVE_REFUSED) continue;
    ++e.m_nLegalReplies;
    ++survivors;
    const std::uint8_t kind = KindOf(child->m_ucSquares[reply.m_ucFrom]);
    if (kind == KIND_PAWN) ++e.m_nPawnReplies;
    if (kind == KIND_PAWN && reply.PromotionKind() != 0) ++e.m_nPromotionReplies;
    if (kind == KIND_KING) {
      ++e.m_nKingReplies;
      if (IsEdgeSquare(reply.m_ucTo) && !IsCorner(reply.m_ucFrom)) ++e.m_nKingToEdgeReplies;
    }
    if (reply.m_ucTo == e.m_Move.m_ucTo) {
      ++e.m_nCapturesOfMovedMan;
      if (KingDistance(reply.m_ucTo, king) > 1) ++e.m_nCapturesOfMovedManAwayFromKing;
    }
  }
  if (e.m_nLegalReplies == 0 && e.m_bCheck) e.m_bMate = 1;
  return survivors;
}

std::uint16_t NoReducedScorer(const TChessboard*) { return 0; }
bool NoRootMoveRecorded(TChessboard*, int, TMove*) { return false; }
bool NoSingleDefenceKey(TChessboard*) { return false; }

std::uint8_t NoKingSquare(TChessboard*, int, int, const std::uint8_t*, TShortSquareList* kingSquares,
                          bool* afterPawnCaptures) {
  if (kingSquares != nullptr) kingSquares->Clear();
  if (afterPawnCaptures != nullptr) *afterPawnCaptures = false;
  return 0;
}
bool NoWinAfterBlackMove(TChessboard*, TMove, const std::uint8_t*) { return false; }
bool KeepWhiteOrder(TChessboard*, int, TMove*, int) { return false; }
int KeepEveryReplyInOrder(TChessboard*, int count, TMove*, int) { return count; }

TWhiteNodeMoves EveryWhiteMove(TChessboard* node, TMove* moves) {
  if (node->m_cWhiteKingChecker != CHECKER_NONE) return {GenerateWhiteEvasions(node, moves), false};
  int count = 0;
  for (int square = 0; square < 64 && count <= MAX_MOVES; ++square)
    if (IsWhite(node->m_ucSquares[square])) count += GenerateWhiteFigureMoves(node, square, moves + count);
  return {count, false};
}
bool KeepEveryRootMove(const TChessboard*, TMove) { return true; }
void MakeNoSquareMap(TChessboard*) {}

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
    .EvaluateRootMove = CountEveryReply,
    .AnalyseWhiteRootMoves = NoRootMoveRecorded,
    .FindKeyMoveWithSingleDefence = NoSingleDefenceKey,
    .ProbeKingSquare = {NoKingSquare, NoKingSquare, NoKingSquare},
    .WinsAfterBlackMove = NoWinAfterBlackMove,
    .GenerateWhiteNodeMoves = EveryWhiteMove,
    .KeepsSeaSnakeRootMove = KeepEveryRootMove,
    .OrderWhiteMovesForSingleQueenMate = KeepWhiteOrder,
    .OrderBlackRepliesForSingleQueenMate = KeepEveryReplyInOrder,
    .BuildSeaSnakeSquareMap = MakeNoSquareMap,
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

void OrderRepliesForVerification(TChessboard* node, int count, TMove* replies, TScoreBlackReplies scorer) {
  if (count <= 1 || count > MAX_MOVES) return;
  TMove scored[MAX_MOVES];
  std::copy(replies, replies + count, scored);
  scorer(node, count, scored);
  TMove ordered[MAX_MOVES];
  bool taken[MAX_MOVES] = {};
  int n = 0;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (!taken[j] && MovesEqual(replies[j], scored[i])) {
        taken[j] = true;
        ordered[n++] = replies[j];
        break;
      }
  for (int j = 0; j < count; ++j)
    if (!taken[j]) ordered[n++] = replies[j];
  std::copy(ordered, ordered + count, replies);
}
