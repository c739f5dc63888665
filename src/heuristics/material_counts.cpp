/*
 * Counts men and sums values straight from the board and the search state, for the rules that
 * choose the forced-mate parameters. Nothing is cached or written, so the results follow the
 * position as it stands. Figures the search has locked or listed as blocked are read through the
 * search context, and a board without one counts as having none.
 */
#include "heuristics/material_counts.h"

#include <cstdlib>

#include "board/search_context.h"
#include "board/special_heuristic_bits.h"
#include "board/square_attacks.h"
#include "heuristics/heuristic_parameters.h"

namespace {

constexpr std::uint8_t FREE_SLOT = 0xFF;
constexpr int KEPT_BLOCKED_SLOTS = 8;

}  // namespace

std::uint8_t CountFreeBlackFigures(const TChessboard* board) {
  const std::uint8_t* n = board->m_ucFigureCounts;
  const int figures = n[FC_BLACK_QUEENS] + n[FC_BLACK_ROOKS] + n[FC_BLACK_BISHOPS] + n[FC_BLACK_KNIGHTS];
  // TODO(per-reply special-heuristic checks): the locked count is written by
  // the search for the figures not to unblock; until it exists nothing is
  // locked.
  const int locked = board->m_pSearchContext != nullptr ? HeuristicParameters(StateOf(board)).m_ucLockedFigureCount : 0;
  return static_cast<std::uint8_t>(figures - locked);
}

std::uint8_t CountBlackPawnsUpToRank(const TChessboard* board, int lastRank) {
  int count = 0;
  // Ranks count from 0, so a lastRank of 2 scans indices 1 and 2, and no pawn can stand on rank 0.
  for (int r = 1; r <= lastRank && r < 8; ++r)
    for (int f = 0; f < 8; ++f) count += board->m_ucSquares[SquareAt(f, r)] == BLACK_PAWN;
  return static_cast<std::uint8_t>(count);
}

std::uint8_t SumValueOfBlockedFiguresGuardingSquare(const TChessboard* board, int square) {
  if ((board->m_uiSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) == 0 || board->m_pSearchContext == nullptr) return 0;
  int listed = StateOf(board).m_ucKeptBlockedCount;
  if (listed > KEPT_BLOCKED_SLOTS) listed = KEPT_BLOCKED_SLOTS;
  int sum = 0;
  for (int i = 0; i < listed; ++i) {
    const std::uint8_t s = board->m_ucKeptBlockedSquares[i];
    // A free slot may lie between used ones, so the scan goes on instead of stopping.
    if (s == FREE_SLOT || s >= 64) continue;
    // A listed figure counts only within one king step of the square, even when it attacks from
    // further away.
    if (std::abs(FileOf(s) - FileOf(square)) > 1 || std::abs(RankOf(s) - RankOf(square)) > 1) continue;
    if (!DoesFigureAttackSquare(board, square, s)) continue;
    sum += FigureValueByType[KindOf(board->m_ucSquares[s])];
  }
  return static_cast<std::uint8_t>(sum);
}
