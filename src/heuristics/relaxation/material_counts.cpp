/*
 * Reads counts of Black men off the board and the search state, with no change to either. The
 * results are narrowed to bytes, the form the callers compare.
 */
#include "heuristics/relaxation/material_counts.h"

#include <algorithm>
#include <cstdlib>

#include "board/figure_codes.h"
#include "board/figure_counts.h"
#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/common/heuristic_parameters.h"

namespace {

constexpr std::uint8_t FREE_SLOT = 0xFF;
constexpr int KEPT_BLOCKED_SLOTS = 8;

}  // namespace

std::uint8_t CountFreeBlackFigures(const TChessboard* board) {
  // The figures the search for the figures not to unblock locked at the
  // root; a byte, as the callers compare it.
  const int locked = HeuristicParameters(StateOf(board)).m_ucLockedFigureCount;
  // One officer with two locked gives 255, not -1, so a result of zero means that the two counts
  // are equal.
  return static_cast<std::uint8_t>(CountBlackOfficers(board) - locked);
}

std::uint8_t CountBlackPawnsUpToRank(const TChessboard* board, int lastRank) {
  int count = 0;
  // Rank index 0 is left out because no pawn stands there; a lastRank of 0 gives 0.
  for (int r = 1; r <= lastRank && r < 8; ++r)
    for (int f = 0; f < 8; ++f) count += board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN;
  return static_cast<std::uint8_t>(count);
}

std::uint8_t SumValueOfBlockedFiguresGuardingSquare(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0 || board->m_pSearchContext == nullptr) return 0;
  int listed = StateOf(board).m_HeuristicLine.m_KeptBlocked.m_ucKeptBlockedCount;
  // The cap keeps the loop inside the slots even if the stored count is larger.
  if (listed > KEPT_BLOCKED_SLOTS) listed = KEPT_BLOCKED_SLOTS;
  int sum = 0;
  for (int i = 0; i < listed; ++i) {
    const std::uint8_t s = board->m_ucKeptBlockedSquares[i];
    if (s == FREE_SLOT || s >= 64) continue;
    // A rook that guards the square from three files away adds nothing.
    if (std::abs(FileOf(s) - FileOf(square)) > 1 || std::abs(RankOf(s) - RankOf(square)) > 1) continue;
    if (!DoesFigureAttackSquare(board, square, s)) continue;
    sum += FigureValueByType[KindOf(board->m_ucSquares[s])];
  }
  return static_cast<std::uint8_t>(sum);
}
