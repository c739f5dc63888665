/*
 * Decides whether a tablebase record may be kept and whether two records say the same. Both
 * usability checks share one path for the count, the moves and the distance signs, and differ only
 * in the position categories they admit. Nothing here changes a record or looks at a board.
 */
#include "tablebase/tablebase_records.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "board/move.h"

namespace {

constexpr int SQUARES = 64;
constexpr std::size_t MAX_RECORD_MOVES = 255;

// Packs from, to and promotion kind into one number, so that equal moves give equal keys: 12 to 28
// without promotion gives 12 * 65536 + 28 * 256 = 793600. The mask drops the other promotion bits,
// which could otherwise hide a repeated move.
std::uint32_t MoveKeyOf(const TTablebaseMove& move) {
  return (static_cast<std::uint32_t>(move.m_ucFrom) << 16) | (static_cast<std::uint32_t>(move.m_ucTo) << 8) |
         (move.m_ucPromotion & MOVE_PROMOTION_MASK);
}

// An answer names each move (from, to, promotion kind) once.
bool HasRepeatedMove(const std::vector<TTablebaseMove>& moves) {
  std::array<std::uint32_t, MAX_RECORD_MOVES> keys{};
  const std::size_t count = std::min(moves.size(), keys.size());
  for (std::size_t i = 0; i < count; ++i) keys[i] = MoveKeyOf(moves[i]);
  std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
  // Sorting has put equal keys side by side. The range stops at count because the unused slots are
  // all 0 and would pass for repeats.
  return std::adjacent_find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count)) !=
         keys.begin() + static_cast<std::ptrdiff_t>(count);
}

bool MovesAndCountFit(const TTablebaseResult& result) {
  // The placeholder's count of -1 fails here, so neither usability check accepts it.
  if (result.m_shCount < 0 || static_cast<std::size_t>(result.m_shCount) > MAX_RECORD_MOVES) return false;
  if (static_cast<std::size_t>(result.m_shCount) != result.m_vMoves.size()) return false;
  for (const TTablebaseMove& move : result.m_vMoves) {
    if (move.m_cCategory < TB_UNDETERMINED || move.m_cCategory > TB_WIN) return false;
    if (move.m_ucFrom == move.m_ucTo || move.m_ucFrom >= SQUARES || move.m_ucTo >= SQUARES) return false;
    if (!TablebaseDistanceFitsCategory(move.m_cCategory, move.m_shDtm)) return false;
  }
  return !HasRepeatedMove(result.m_vMoves);
}

}  // namespace

bool TablebaseDistanceFitsCategory(std::int8_t category, std::int16_t dtm) {
  if (dtm == TB_DTM_NONE) return true;
  switch (category) {
    case TB_WIN:
      return dtm > 0;
    case TB_LOSS:
      return dtm <= 0;  // 0: mated
    case TB_DRAW:
      return dtm == 0;
    default:
      return true;
  }
}

bool IsUsableTablebaseReply(const TTablebaseResult& result) {
  const bool decided = result.m_cCategory >= TB_LOSS && result.m_cCategory <= TB_WIN;
  // An undetermined position with dtm 14 passes and one without a dtm fails; a dtz alone is not
  // enough.
  const bool measured = result.m_cCategory == TB_UNDETERMINED && result.m_shDtm != TB_DTM_NONE;
  return (decided || measured) && TablebaseDistanceFitsCategory(result.m_cCategory, result.m_shDtm) &&
         MovesAndCountFit(result);
}

bool IsUsableTablebaseFileRecord(const TTablebaseResult& result) {
  return result.m_cCategory >= TB_UNDETERMINED && result.m_cCategory <= TB_WIN &&
         TablebaseDistanceFitsCategory(result.m_cCategory, result.m_shDtm) && MovesAndCountFit(result);
}

bool SameTablebaseContent(const TTablebaseResult& a, const TTablebaseResult& b) {
  if (a.m_cCategory != b.m_cCategory || a.m_shDtm != b.m_shDtm || a.m_ucDtz != b.m_ucDtz ||
      a.m_shCount != b.m_shCount || a.m_vMoves.size() != b.m_vMoves.size())
    return false;
  // Moves are compared index by index, so the same moves in another order count as different.
  for (std::size_t i = 0; i < a.m_vMoves.size(); ++i) {
    const TTablebaseMove& x = a.m_vMoves[i];
    const TTablebaseMove& y = b.m_vMoves[i];
    if (x.m_ucFrom != y.m_ucFrom || x.m_ucTo != y.m_ucTo ||
        (x.m_ucPromotion & MOVE_PROMOTION_MASK) != (y.m_ucPromotion & MOVE_PROMOTION_MASK) ||
        x.m_cCategory != y.m_cCategory || x.m_shDtm != y.m_shDtm || x.m_ucDtz != y.m_ucDtz)
      return false;
  }
  return true;
}
