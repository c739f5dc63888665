#include "search/iterative_short_mate_search.h"

#include <cstdint>

#include "board/search_context.h"
#include "board/search_hooks.h"

namespace {

constexpr std::uint16_t MATE_IN_TWO_PROBE_LIMIT = 6;
constexpr std::uint16_t MATE_IN_TWO_PLIES = 3;

// Mate in two probe of the limit 6 (a mate in two is found more cheaply).
bool ProbeMateInTwo(TChessboard* board) {
  const std::uint16_t plies = board->m_usPliesLeft;
  if (plies == 0) return false;  // no move can be shown
  if (plies == 1) return ShortMateHooks(board).IsWhiteMateInOne(board);
  if (plies <= MATE_IN_TWO_PLIES) return ShortMateHooks(board).IsWhiteMateInTwo(board);
  // The copy stands in for the board one level up the same line.
  TChessboard* copy = ChildSlotOf(board);
  *copy = *board;
  copy->m_usPliesLeft = MATE_IN_TWO_PLIES;
  copy->m_pParent = board->m_pParent;
  return ShortMateHooks(copy).IsWhiteMateInTwo(copy);
}

}  // namespace

int SearchShortMateIteratively(TChessboard* board, std::uint16_t firstPlyLimit, std::uint16_t lastPlyLimit,
                               bool testMateInOne) {
  TSearchStatePlain& state = board->m_pSearchContext->m_State.m_Plain;
  // Step 1: none inside a quicker-mate probe, nor where White mates in one when asked.
  if (state.m_Counters.m_ucQuickerMateNesting != 0) return 0;
  if (testMateInOne && ShortMateHooks(board).IsWhiteMateInOne(board)) return 0;
  // Step 2: the outermost call marks its board as the short-mate root.
  if (state.m_Counters.m_ucShortMateNesting == 0) state.m_Counters.m_pShortMateRoot = board;
  ++state.m_Counters.m_ucShortMateNesting;
  // Step 3: deepen two plies at a time up to the last limit (a wider counter,
  // so that a last limit near 65535 cannot wrap it).
  int result = 0;
  for (std::uint32_t p = firstPlyLimit; p <= lastPlyLimit; p += 2) {
    if (p == MATE_IN_TWO_PROBE_LIMIT && ProbeMateInTwo(board)) break;
    result = ShortMateHooks(board).FindMateLightWhite(board, static_cast<std::uint16_t>(p));
    if (result != 0) break;
  }
  // Step 4: leave the nesting.
  --state.m_Counters.m_ucShortMateNesting;
  return result;
}
