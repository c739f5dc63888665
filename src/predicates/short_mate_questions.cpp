/*
 * Chooses the mate solver by the plies left; above three plies it works on a capped copy, which
 * overwrites whatever the child slot of after held.
 */
#include "predicates/short_mate_questions.h"

#include "board/search_context.h"
#include "board/search_hooks.h"

namespace {

constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;

}  // namespace

bool IsWhiteMateWithinTwoAfter(TChessboard* before, TChessboard* after) {
  // With no plies left the answer is false without asking a solver.
  if (after->m_usPliesLeft <= 1) return after->m_usPliesLeft == 1 && ShortMateHooks(after).IsWhiteMateInOne(after);
  if (after->m_usPliesLeft <= MATE_IN_TWO_PLIES) return ShortMateHooks(after).IsWhiteMateInTwo(after);
  TChessboard* copy = ChildSlotOf(after);
  *copy = *after;
  copy->m_usPliesLeft = MATE_IN_TWO_PLIES;
  copy->m_pParent = before;
  return ShortMateHooks(copy).IsWhiteMateInTwo(copy);
}
