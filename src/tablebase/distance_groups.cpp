#include "tablebase/distance_groups.h"

#include <map>
#include <tuple>

namespace {

// The code of a move whose dtm is none or 0: only the category speaks, from
// the side to move after the move (Black's when White moved).
std::int16_t CodeOfCategory(std::int8_t category, bool dtmNone, bool whiteToMove) {
  if (category == TB_DRAW) return TB_CODE_DRAW;
  if (category <= TB_UNDETERMINED) return dtmNone ? TB_CODE_NONE : TB_CODE_DRAW;
  // A win for the side to move after the move is a loss for the mover.
  const bool moverWins = category == TB_LOSS;
  const bool whiteWins = whiteToMove ? moverWins : !moverWins;
  return whiteWins ? TB_CODE_WIN : TB_CODE_LOSS;
}

using TMoveKey = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>;

TMoveKey KeyOf(std::uint8_t from, std::uint8_t to, std::uint8_t promotion) {
  return {from, to, static_cast<std::uint8_t>(promotion & MOVE_PROMOTION_MASK)};
}

}  // namespace

bool TTablebaseMoveGroups::HasDecisiveTablebaseDistance() const {
  for (const auto& group : *this) {
    const std::int16_t code = group.first;
    if (code != TB_CODE_DRAW && code != TB_CODE_WIN && code != TB_CODE_NONE && code != TB_CODE_LOSS) return true;
  }
  return false;
}

std::int16_t TablebaseDistanceCode(const TTablebaseMove& move, bool whiteToMove) {
  const std::int16_t m = move.m_shDtm;
  if (m == TB_DTM_NONE || m == 0) return CodeOfCategory(move.m_cCategory, m == TB_DTM_NONE, whiteToMove);
  if (!whiteToMove) return m;
  // White moved: the dtm counts Black's plies to be mated (negative) from
  // the position after the move; White's own move makes the count odd.
  auto code = static_cast<std::int16_t>(-m);
  if (code >= 1 && code <= 32766 && code % 2 == 0) ++code;
  return code;
}

bool GroupTablebaseMovesByDistance(const TTablebaseResult* entry, TTablebaseMoveGroups& groups,
                                   const TChessboard* board) {
  if (!entry || entry->m_shCount < 0) return false;
  const bool whiteToMove = board->IsWhiteToMove();
  for (const TTablebaseMove& move : entry->m_vMoves) {
    groups[TablebaseDistanceCode(move, whiteToMove)].insert(
        TTablebaseGroupMove{move.m_ucFrom, move.m_ucTo, move.m_ucPromotion, move.m_ucReserved, move.m_ucDtz});
  }
  return true;
}

int CollectTablebaseMovesWithinDepth(const TChessboard* board, TMove* moves, int count,
                                     const TTablebaseMoveGroups& groups) {
  // Step 1: the moves of the groups within the plies left, or without a distance, each with its distance to zeroing
  std::map<TMoveKey, std::uint8_t> kept;
  for (const auto& [code, group] : groups) {
    const bool within = code == TB_CODE_NONE || code == TB_CODE_WIN || (code > 0 && code <= board->m_usPliesLeft);
    if (!within) continue;
    for (const TTablebaseGroupMove& move : group)
      kept[KeyOf(move.m_ucFrom, move.m_ucTo, move.m_ucPromotion)] = move.m_ucDtz;
  }
  // Step 2: with no such move the list stays as it is
  if (kept.empty()) return count;
  // Step 3: keep only those moves, each carrying its distance
  int left = 0;
  for (int i = 0; i < count; ++i) {
    const auto found = kept.find(KeyOf(moves[i].m_ucFrom, moves[i].m_ucTo, moves[i].m_ucPromotion));
    if (found == kept.end()) continue;
    moves[left] = moves[i];
    moves[left].m_ucExtra = found->second;
    ++left;
  }
  return left;
}
