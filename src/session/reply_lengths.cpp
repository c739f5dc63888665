/*
 * Plays each legal Black reply on a child board, runs the position analysis there and classes the
 * outcome as mated, escaping or unknown; a separate step then picks the longest-lasting replies
 * from that list. The problem's mode bits are changed for the whole loop, while the search state
 * is saved and restored around each analysis.
 */
#include "session/reply_lengths.h"

#include <algorithm>

#include "board/make_black_move.h"
#include "board/solve_control.h"
#include "predicates/side_move_lists.h"
#include "session/analysis_run.h"
#include "session/defence_searches.h"
#include "session/position_analysis.h"

namespace {

bool IsStopped(const TChessProblem* problem) { return problem->m_bCancelled != 0 || problem->IsStoppedForAll(); }

TReplyLength MeasureReply(TChessProblem* problem, TChessboard* board, TMove reply) {
  TReplyLength length;
  length.m_Move = reply;
  TChessboard* after = CopyIntoChildSlot(board);
  TMove made = reply;
  // Returning before the kind is set leaves it Unknown, so a reply that could not be played is not
  // taken for an escape.
  if (after == nullptr || MakeBlackMove(after, made, false) == MAKE_MOVE_REFUSED) return length;
  // The analysis below resets the search state the caller's board uses.
  const TSearchStateBackup backup(board->m_pSearchContext->m_State);
  const TPositionAnalysisResult result = RunPositionAnalysis(problem, after, {false, false, true});
  if (result.m_bStopped) return length;
  if (!result.m_vKeys.empty()) {
    const auto found = result.m_Depths.find(result.m_vKeys.front());
    // Without a recorded depth, or with the pass without heuristics off, the key does not prove
    // that no shorter mate exists.
    if (found == result.m_Depths.end() || result.m_bPassWithoutHeuristicsOff) return length;
    length.m_Kind = TReplyLength::TKind::Mated;
    length.m_usPlies = found->second;
  } else if (!result.m_bPassWithoutHeuristicsOff) {
    length.m_Kind = TReplyLength::TKind::Escapes;
  }
  return length;
}

}  // namespace

std::vector<TReplyLength> MeasureReplies(TChessProblem* problem, TChessboard* board) {
  TMove replies[MAX_MOVES];
  const std::uint8_t count = ListLegalBlackReplies(board, replies);
  std::vector<TReplyLength> lengths;
  lengths.reserve(count);
  // The shortest mate is asked for: one key is enough.
  const std::uint8_t modeBits = problem->m_nModeBits;
  // Only the goal bits are replaced. A return inside the loop would leave the problem in this
  // mode.
  problem->m_nModeBits = static_cast<std::uint8_t>((modeBits & ~MODE_GOAL_MASK) | MODE_KEY_MOVE);
  for (std::uint8_t i = 0; i < count; ++i) {
    if (IsStopped(problem)) {
      lengths.push_back({replies[i], TReplyLength::TKind::Unknown, 0});
      continue;
    }
    lengths.push_back(MeasureReply(problem, board, replies[i]));
  }
  problem->m_nModeBits = modeBits;
  return lengths;
}

std::vector<TMove> LongestHoldingReplies(const std::vector<TReplyLength>& lengths) {
  using TKind = TReplyLength::TKind;
  std::vector<TMove> longest;
  for (const TReplyLength& l : lengths)
    if (l.m_Kind == TKind::Escapes) longest.push_back(l.m_Move);
  if (!longest.empty()) return longest;
  if (std::any_of(lengths.begin(), lengths.end(), [](const TReplyLength& l) { return l.m_Kind == TKind::Unknown; }))
    return {};
  // Here every reply is mated: lengths of 5, 9 and 9 plies give 9, and both 9-ply replies are
  // returned in list order.
  std::uint16_t most = 0;
  for (const TReplyLength& l : lengths) most = std::max(most, l.m_usPlies);
  for (const TReplyLength& l : lengths)
    if (l.m_usPlies == most) longest.push_back(l.m_Move);
  return longest;
}
