#include "search/forced_mate_outside_grid.h"

#include <algorithm>

#include "board/heuristics_key.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "search/mate_in_one.h"
#include "search/mate_in_two.h"
#include "search/quicker_mate_probes.h"
#include "search/short_mate_register.h"

namespace {

constexpr std::uint8_t kMate = 1, kNoMate = 0;
constexpr std::uint16_t kProbeWithinPliesUpTo = 15;
constexpr std::uint16_t kProbeCap = 11;
constexpr std::uint16_t kDepthSetting = 7;

// Step 1: mate in one, or in two at three plies.
std::uint8_t ShortLimits(TChessboard* b, std::uint16_t plies) {
  const std::uint16_t left = b->m_usPliesLeft;
  if (std::min(plies, left) != 3) return IsWhiteMateInOne(b) ? kMate : kNoMate;
  if (IsWhiteMateInOne(b)) return kMate;
  if (left == 3) return IsWhiteMateInTwo(b) ? kMate : kNoMate;
  TChessboard* copy = ChildSlotOf(b);
  *copy = *b;
  copy->m_pParent = b->m_pParent;
  copy->m_usPliesLeft = 3;
  return IsWhiteMateInTwo(copy) ? kMate : kNoMate;
}

// Step 5: the probe at depth setting 7, without the forced-mate switch (and
// the surrounded-king rule on a second cycle).
bool QuickerMateProbe(TChessboard* b, std::uint16_t plies) {
  TSearchStatePlain& st = b->m_pSearchContext->m_State.m_Plain;
  const std::uint32_t word = b->m_uiSpecialHeuristics;
  const std::int32_t key = b->m_iHeuristicsKey;
  std::uint32_t probeWord = word & ~SH_FINDFORCEDMATE;
  if (st.m_bForcedMateCycleTwice) probeWord &= ~SH_ASSERTBLACKKINGSURROUNDED;
  b->m_uiSpecialHeuristics = probeWord;
  b->m_iHeuristicsKey = ComputeHeuristicsKey(b);
  const std::uint16_t left = b->m_usPliesLeft;
  std::uint16_t d;
  bool mate;
  if (plies <= kProbeWithinPliesUpTo) {
    d = std::min<std::uint16_t>(std::min<std::uint16_t>(plies - 2, left), kProbeCap);
    mate = LookForQuickerMateWithinPlies(b, d);
  } else if (left == kProbeCap) {
    d = kProbeCap;
    mate = LookForQuickerMate<kProbeCap>(b);
  } else {
    d = std::min(left, kDepthSetting);
    mate = LookForQuickerMate<kDepthSetting>(b);
  }
  b->m_uiSpecialHeuristics = word;
  b->m_iHeuristicsKey = key;
  if (mate && st.m_ucRegisterStoresForbidden == 0) {
    const std::uint16_t extra =
        st.m_bQuickerMateToleranceUsed ? static_cast<std::uint16_t>(2 * st.m_usQuickerMateRegisterMoves) : 0;
    short_mate_register::StoreVerdict(b, static_cast<std::uint16_t>(std::min(left, d) + extra), true);
  }
  return mate;
}

}  // namespace

template <int Level>
std::uint8_t FindForcedMateOutsideGrid(TChessboard* board, std::uint16_t limit) {
  static_assert(Level == 2 || Level == 3, "only the levels the candidate evaluation asks");
  if (limit == 0) return kNoMate;
  const std::uint16_t plies = static_cast<std::uint16_t>(2 * limit - 1);
  if (board->m_usPliesLeft <= 3 || plies <= 3) return ShortLimits(board, plies);
  if (QuickerMateProbe(board, plies)) return kMate;
  // TODO(forced-mate search): the node template's candidate loop (the
  // level's generator with its raise rule, the special-heuristic filter,
  // the reply scorer, the child searches with the level-3 retry, the
  // fallback searches of the generic node). Until it exists a mate the
  // probe did not prove is "not found".
  return kNoMate;
}

template std::uint8_t FindForcedMateOutsideGrid<2>(TChessboard*, std::uint16_t);
template std::uint8_t FindForcedMateOutsideGrid<3>(TChessboard*, std::uint16_t);
