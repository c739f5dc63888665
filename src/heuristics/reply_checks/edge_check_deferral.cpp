/*
 * Decides whether an edge objection counts at once or is postponed, by the material that could
 * still change the balance and by White's highest pawn.
 */
#include "heuristics/reply_checks/edge_check_deferral.h"

#include <cstdint>

#include "board/figure_counts.h"
#include "board/search_context.h"
#include "heuristics/common/choice_position_predicates.h"

namespace reply_checks {

namespace {

constexpr std::uint8_t kDeferredMark = 0x20;

}  // namespace

TBlockOutcome DeferEdgeObjection(TReplyCheckCall& call) {
  TChessboard* b = call.m_pBoard;
  const THeuristicSettings& s = HeuristicSettingsOf(b);
  const int d = s.m_usDeferCheckMoves;
  if (s.m_bSkipDeferCheckIfNoBalanceChange && CountBlackOfficers(b) == 0 &&
      (!s.m_bRelaxOnCapturedPawnsToo || BlackPawns(b) == 0)) {
    const std::uint8_t pawn = FindHighestWhitePawn(b);
    // With D = 2 the pawn must have rank index 5 or more, the sixth rank; with no White pawn the
    // objection stands at once.
    if (pawn == NO_SQUARE || RankOf(pawn) < 7 - d) return TBlockOutcome::Doubtful;
  }
  if (call.m_pReply != nullptr) {
    call.Mark(kDeferredMark);
    DeferEdgeChecks(StateOf(b).m_HeuristicLine.m_EdgeChecks, b->m_usPliesLeft, d);
  }
  return TBlockOutcome::Pass;
}

}  // namespace reply_checks
