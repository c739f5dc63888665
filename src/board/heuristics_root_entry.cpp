/*
 * Supplies the root callbacks used when no other table is installed: three file-local functions
 * sit in one constant, and the accessor hands out a reference to it. The evaluation plays the root
 * move on a child board and each reply on a grandchild, then stops there, filling the caller's
 * record with counts. The move lister passes the root to the sea-snake generator and keeps the
 * root's key in step with its heuristic bits.
 */
#include "board/heuristics_root_entry.h"

#include "board/board_geometry.h"
#include "board/evasions.h"
#include "board/heuristics_entry_calls.h"
#include "board/heuristics_key.h"
#include "board/make_black_move.h"
#include "board/make_move_result.h"
#include "board/make_white_move.h"
#include "board/move_evaluation.h"
#include "board/move_generators.h"
#include "board/search_context.h"
#include "board/side_moves_in_spill_room.h"

namespace {

using board_geometry::IsCorner;
using board_geometry::IsEdgeSquare;

// Every legal Black reply counts as surviving: the check facts and the
// kinds of the replies, nothing searched.
std::int16_t CountEveryReply(TChessboard* root, TMoveEvaluation& e, bool, bool) {
  TChessboard* child = ChildSlotOf(root);
  *child = *root;
  // Must follow the struct copy, which also brought over the root's own parent link; a walk up the
  // line would otherwise skip the root.
  child->m_pParent = root;
  e.m_pBoard = child;
  TMove move = e.m_Move;
  if (move.IsNull() || MakeWhiteMove(child, move) == MAKE_MOVE_REFUSED) return EVALUATION_ILLEGAL;
  e.m_bCheck = child->m_cBlackKingChecker != CHECKER_NONE;
  // Short castling that checks from f1 is indirect, because the move's target is g1.
  e.m_bIndirectCheck = e.m_bCheck && child->m_cBlackKingChecker != e.m_Move.m_ucTo;
  TMove replies[MAX_MOVES + FIGURE_MOVE_ROOM];
  const int count = ListSideMovesInSpillRoom<false>(child, replies);
  const int king = child->BlackKingSquare();
  std::int16_t survivors = 0;
  for (int i = 0; i < count; ++i) {
    TChessboard* grandchild = ChildSlotOf(child);
    *grandchild = *child;
    grandchild->m_pParent = child;
    TMove reply = replies[i];
    // A refused reply is skipped before any counter changes, so the totals cover legal replies
    // only.
    if (MakeBlackMove(grandchild, reply, false) == MAKE_MOVE_REFUSED) continue;
    ++e.m_nLegalReplies;
    ++survivors;
    // Read from the child, where the man still stands on its starting square.
    const std::uint8_t kind = KindOf(child->m_ucSquares[reply.m_ucFrom]);
    if (kind == KIND_PAWN) ++e.m_nPawnReplies;
    if (kind == KIND_PAWN && reply.PromotionKind() != 0) ++e.m_nPromotionReplies;
    if (kind == KIND_KING) {
      ++e.m_nKingReplies;
      // A king stepping from a8 to b8 is not counted, one stepping from c7 to c8 is.
      if (IsEdgeSquare(reply.m_ucTo) && !IsCorner(reply.m_ucFrom)) ++e.m_nKingToEdgeReplies;
    }
    if (reply.m_ucTo == e.m_Move.m_ucTo) {
      ++e.m_nCapturesOfMovedMan;
      if (KingDistance(reply.m_ucTo, king) > 1) ++e.m_nCapturesOfMovedManAwayFromKing;
    }
  }
  // Without check, having no reply is stalemate, so the mate flag stays as it was.
  if (e.m_nLegalReplies == 0 && e.m_bCheck) e.m_bMate = 1;
  return survivors;
}

bool NoSeaSnake(TChessboard*, int, TMove*) { return false; }
// No map; the node table's moves.
TWhiteNodeMoves ListNodeTableMoves(TChessboard* root, TMove* moves) {
  const std::uint32_t chosen = root->m_uiSpecialHeuristics;
  const TWhiteNodeMoves listed = GenerateSeaSnakeWhiteMoves(root, moves);
  // The key depends on these bits, and the generator may change them.
  if (root->m_uiSpecialHeuristics != chosen) root->m_iHeuristicsKey = ComputeHeuristicsKey(root);
  return listed;
}

constexpr THeuristicsRootEntry kPassThrough{
    .EvaluateRootMove = CountEveryReply,
    .ChooseSeaSnake = NoSeaSnake,
    .ListSeaSnakeRootMoves = ListNodeTableMoves,
};

}  // namespace

const THeuristicsRootEntry& PassThroughHeuristicsRootEntry() { return kPassThrough; }
