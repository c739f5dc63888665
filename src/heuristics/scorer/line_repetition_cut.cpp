/*
 * Finds an earlier board of the line that the child repeats, decides whether it counts, and turns
 * the result into a mark, a cut or a note for the pass. FindLineRepetition runs first.
 * ApplyFoundRepetition does not read m_bFound, so its caller must have tested it.
 */
#include "heuristics/scorer/line_repetition_cut.h"

#include "heuristics/scorer/reply_loop_head.h"
#include "heuristics/scorer/scorer_inputs.h"
#include "predicates/line_repetition.h"

namespace {

using namespace scorer_inputs;

constexpr int kThirdOccurrencePlies = 15;
constexpr int kFarRepetition = 4;

// Parent links from the child up to the first board with the plies, or -1.
int LinksUpTo(const TChessboard* child, int plies) {
  int links = 0;
  for (const TChessboard* b = child; b != nullptr; b = b->m_pParent, ++links)
    if (b->m_usPliesLeft == plies) return links;
  return -1;
}

bool IsCountableRepeat(const TChessboard* board, const TChessboard* repeated) {
  // Equal parity of the plies left means the same side is to move on both boards.
  const int k = repeated->m_usPliesLeft;
  return k != 0 && (k & 1) == (board->m_usPliesLeft & 1) && k <= FullPlyCount(board);
}

}  // namespace

TLineRepetition FindLineRepetition(const TChessboard* node, const TChessboard* child, bool cutAtOnce,
                                   const TRepetitionCandidates* candidates) {
  TLineRepetition repetition;
  const TChessboard* x =
      candidates != nullptr ? FindRepeatedAncestorAmong(child, *candidates) : FindRepeatedAncestor(child);
  if (x == nullptr || !IsCountableRepeat(child, x)) return repetition;
  repetition.m_bFound = true;
  repetition.m_iTarget = x->m_usPliesLeft;
  // A child with 8 plies left repeating a board with 12 gives distance 4, which is still not far.
  repetition.m_iDistance = repetition.m_iTarget - child->m_usPliesLeft;
  const bool nested = QuickerMateNesting(State(node)) != 0;
  if (nested) repetition.m_iDistance = LinksUpTo(child, repetition.m_iTarget);
  const bool needsThird =
      !cutAtOnce && node->m_usPliesLeft <= kThirdOccurrencePlies && (repetition.m_iDistance > kFarRepetition || nested);
  if (needsThird) {
    // The search starts again from the repeated board, so a hit there is the position's third
    // occurrence. Without one the repetition is dropped, though target and distance stay filled
    // in.
    const TChessboard* earlier = FindRepeatedAncestor(x);
    if (earlier == nullptr || !IsCountableRepeat(x, earlier)) repetition.m_bFound = false;
  }
  return repetition;
}

bool ApplyFoundRepetition(const TLineRepetition& repetition, bool ordersOnly, bool cutAtOnce, TMove& reply,
                          std::uint16_t& level, bool& seen, std::uint16_t& lowestTarget) {
  if (ordersOnly || (!cutAtOnce && repetition.m_iDistance > kFarRepetition)) {
    reply.m_ucExtra = static_cast<std::uint8_t>(REPEATING_REPLY);
    return false;
  }
  if (cutAtOnce) {
    // The level is only ever raised: 8 with target 12 becomes 12, while 14 stays.
    if (level < repetition.m_iTarget) level = static_cast<std::uint16_t>(repetition.m_iTarget);
    return true;
  }
  seen = true;
  if (repetition.m_iTarget < lowestTarget) lowestTarget = static_cast<std::uint16_t>(repetition.m_iTarget);
  return false;
}
