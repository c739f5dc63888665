#include "tablebase/tablebase_records.h"

#include "board/move.h"

namespace {

bool MovesAndCountFit(const TTablebaseResult& result) {
  if (result.m_shCount < 0 || result.m_shCount > 255) return false;
  if (static_cast<std::size_t>(result.m_shCount) != result.m_vMoves.size()) return false;
  for (const TTablebaseMove& move : result.m_vMoves) {
    if (move.m_cCategory < TB_UNDETERMINED || move.m_cCategory > TB_WIN) return false;
    if (move.m_ucFrom == move.m_ucTo || move.m_ucFrom >= 64 || move.m_ucTo >= 64) return false;
  }
  return true;
}

}  // namespace

bool IsUsableTablebaseReply(const TTablebaseResult& result) {
  const bool decided = result.m_cCategory >= TB_LOSS && result.m_cCategory <= TB_WIN;
  const bool measured = result.m_cCategory == TB_UNDETERMINED && result.m_shDtm != TB_DTM_NONE;
  return (decided || measured) && MovesAndCountFit(result);
}

bool IsUsableTablebaseFileRecord(const TTablebaseResult& result) {
  return result.m_cCategory >= TB_UNDETERMINED && result.m_cCategory <= TB_WIN && MovesAndCountFit(result);
}

bool SameTablebaseContent(const TTablebaseResult& a, const TTablebaseResult& b) {
  if (a.m_cCategory != b.m_cCategory || a.m_shDtm != b.m_shDtm || a.m_ucDtz != b.m_ucDtz ||
      a.m_shCount != b.m_shCount || a.m_vMoves.size() != b.m_vMoves.size())
    return false;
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
