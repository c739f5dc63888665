/*
 * Reads the line's saved boards through their parent links to settle small choices for a
 * forced-mate node with White to move. One link up is the board after White's last move and two
 * links up the board before it, so the older board still shows what stood on the target square.
 * Plies already played are m_usRootPlies minus m_usPliesLeft.
 */
#include "forcedmate/forced_mate_node_rules.h"

#include "board/figure_codes.h"
#include "board/make_move_patterns.h"
#include "board/search_context.h"
#include "predicates/forced_mate_node_tests.h"
#include "search/find_mate_hand_off.h"

namespace forced_mate {

namespace {

constexpr std::uint16_t kEscalationPlies = 13;
constexpr int kGrandparentPlies = 6;
constexpr int kProgressPlies = 11;
constexpr int kProgressPeriodMask = 31;
constexpr int kFirstTryLinePlies = 2;
constexpr std::uint16_t kQueenCapLimit = 4;
constexpr int kQueenCapPieces = 3;
constexpr std::uint16_t kBoundedLimits = 0x3FFF;

}  // namespace

TEscalation EscalationOf(const TChessboard* node) {
  TEscalation e;
  if (node->m_usPliesLeft < kEscalationPlies) return e;
  e.m_bTwoLevels = IsRepetitionButForCapturedPawn(node);
  const TChessboard* grandparent = node->m_pParent != nullptr ? node->m_pParent->m_pParent : nullptr;
  // With m_usRootPlies 20 the grandparent is asked at 14 plies left but not at 15.
  if (!e.m_bTwoLevels && node->m_usRootPlies - node->m_usPliesLeft >= kGrandparentPlies && grandparent != nullptr)
    e.m_bOneLevel = IsRepetitionButForCapturedPawn(grandparent);
  return e;
}

bool IsProgressDue(const TChessboard* node) {
  const int r = node->m_usPliesLeft;
  // The remainder matches at 11, 43, 75 and so on; at 43 the root must have had at least 54 plies.
  return (r & kProgressPeriodMask) == kProgressPlies &&
         (r == kProgressPlies || node->m_usRootPlies - r >= kProgressPlies);
}

bool IsLevel2FirstTryDue(const TChessboard* node) {
  const TChessboard* parent = node->m_pParent;
  if (parent == nullptr || parent->m_pParent == nullptr) return false;
  const TChessboard* grandparent = parent->m_pParent;
  const int s = parent->m_LastMove.m_ucTo;
  if (grandparent->m_ucSquares[s] != BLACK_QUEEN) return false;
  if (node->m_usRootPlies - node->m_usPliesLeft > kFirstTryLinePlies && HasBlackPawnMoved(grandparent, s)) return false;
  return StateOf(node).m_Heuristics->m_bHeuristicsFallback;
}

std::uint16_t QueenCappedLimit(const TChessboard* node, const TChessboard* child, TMove made, std::uint16_t limit) {
  const auto next = static_cast<std::uint16_t>(limit - 1);
  // Read from the child, after the move, so a promoted pawn already shows as a queen. When the cap
  // applies, limit 9 gives 4, but limit 4 still gives 3.
  if (child->m_ucSquares[made.m_ucTo] == WHITE_QUEEN && CountUnlistedBlackPiecesOffEdge(node) < kQueenCapPieces &&
      next > kQueenCapLimit)
    return kQueenCapLimit;
  return next;
}

bool IsHandOffDue(const TChessboard* node, std::uint16_t limit, int count, bool handedOver) {
  return limit > kBoundedLimits && ShouldHandOffToMultithreadingLevel(node, count, false, handedOver);
}

}  // namespace forced_mate
