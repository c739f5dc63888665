#pragma once
// How the nested short searches of the per-reply checks share what they
// prove through the problem's temporary register: the main table only (a
// verdict under special heuristics goes to the sub-register of their key,
// where no exact search reads it), the board comparable by its squares,
// and nothing stored while a stop or request is aimed at the thread.

#include <cstdint>

#include "board/chessboard.h"
#include "search/short_mate_register.h"

namespace reply_checks {

inline constexpr std::uint8_t SHORT_SEARCH_MATE = 1;
inline constexpr std::uint8_t SHORT_SEARCH_NO_MATE = 0;
inline constexpr std::uint8_t SHORT_SEARCH_NOT_KNOWN = 254;

// White to move: SHORT_SEARCH_MATE when a mate within min(plies, bound) is
// known, SHORT_SEARCH_NO_MATE when it is known that there is none, else
// SHORT_SEARCH_NOT_KNOWN (also when the board may not be probed).
inline std::uint8_t ProbeRegisterForShortMate(TChessboard* board, std::uint16_t bound) {
  if (!short_mate_register::MayProbeShortMate(board)) return SHORT_SEARCH_NOT_KNOWN;
  const std::uint16_t plies = board->m_usPliesLeft < bound ? board->m_usPliesLeft : bound;
  return short_mate_register::ProbeMainTable(board, plies);
}

// Records what the search proved: a mate within `plies`, or no mate within them.
inline void StoreShortMateResult(TChessboard* board, std::uint16_t plies, bool mate) {
  short_mate_register::StoreVerdict(board, plies, mate);
}

}  // namespace reply_checks
