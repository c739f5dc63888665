/*
 * Decides whether a reply leaves the Black king too free for White's line to be relied on. Both
 * entry points use one test, which runs from cheap to costly: the heuristic bit and the parent,
 * the flight counts before and after, and last the mate search. The second entry point also
 * records the reason.
 */
#include "heuristics/scorer/surrounded_king_check.h"

#include "board/legal_move_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "heuristics/common/doubtful_check_nesting.h"
#include "heuristics/common/king_zone_counts.h"
#include "search/mate_in_one.h"
#include "search/short_mate_probes.h"

namespace {

constexpr int kManyFlights = 5;
constexpr std::uint16_t kMateInTwoPlies = 3;

// White mates in one with one ply left, else in two starting with a check
// (on a copy capped at three plies when more are left).
bool HasQuickMate(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 1) return IsWhiteMateInOne(board);
  if (plies <= kMateInTwoPlies) return IsWhiteMateInTwoByCheck(board);
  // The cap is set on a copy, so the reply board keeps its own ply count: with 8 plies left the
  // search sees 3.
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  copy->m_usPliesLeft = kMateInTwoPlies;
  return IsWhiteMateInTwoByCheck(copy);
}

bool Fails(TChessboard* child) {
  const TDoubtfulCheckNesting nesting(child);
  if ((child->m_uiSpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED) == 0 || child->m_pParent == nullptr) return false;
  // One count below five is enough to pass: 6 flights before and 4 after do not fail.
  if (CountBlackKingFlightsKingLifted(child) < kManyFlights ||
      CountBlackKingFlightsKingLifted(child->m_pParent) < kManyFlights)
    return false;
  return !HasQuickMate(child);
}

}  // namespace

bool IsBlackKingSurroundedCheckFailing(TChessboard* child, TMove /*reply*/) { return Fails(child); }

bool IsBlackKingSurroundedCheckFailingLogged(TChessboard* child, TMove /*reply*/) {
  if (!Fails(child)) return false;
  StateOf(child).m_MovesLog.m_iDecidingHeuristic = static_cast<std::int32_t>(SH_ASSERTBLACKKINGSURROUNDED);
  return true;
}
