#include "gui/window_state.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "board/global_register_registry.h"
#include "gui/main_window.h"

namespace {

// The state used while no main window exists. Each window made or closed
// starts it afresh, so that nothing carries over from one window to the
// next.
std::unique_ptr<TWindowState>& StateWithoutWindow() {
  static std::unique_ptr<TWindowState> state = std::make_unique<TWindowState>();
  return state;
}

}  // namespace

bool FindHintCellAt(const TMovesPanel& panel, int x, int y, TRect& cell) {
  std::set<TRect, TRectLess> cells;
  for (const auto& entry : panel.m_mapHintCellNames) cells.insert(entry.first);
  for (const auto& entry : panel.m_mapHintCellBranches) cells.insert(entry.first);
  for (const TRect& candidate : cells) {
    if (!RectContainsPoint(candidate, x, y)) continue;
    cell = candidate;
    return true;
  }
  return false;
}

TWindowState& WindowState() {
  if (g_MainWindow) return g_MainWindow->State();
  return *StateWithoutWindow();
}

void TShownPosition::Release() {
  if (m_pRegister != nullptr) TouchGlobalRegister(m_pRegister, false);
  m_pRegister = nullptr;
  m_pBoard = nullptr;
}

void ResetStateWithoutWindow() { StateWithoutWindow() = std::make_unique<TWindowState>(); }

void TProgressPanel::HoverItem(std::size_t index) {
  const TProgressItem& item = m_vItems[index];
  m_shHoveredItem = static_cast<std::int16_t>(index);
  m_usHoveredItemPlies = item.m_usPliesBefore;
  m_usHoveredItemDepth = item.m_usDepth;
  m_usHoveredItemSlot = static_cast<std::uint16_t>(item.m_shSlotId);
  // The move box shows the moves of the ply the item was chosen from.
  m_nTablePly.store(item.m_usPliesBefore);
  std::copy(std::begin(item.m_ucSquares), std::end(item.m_ucSquares), m_aHoveredItemBoard.begin());
}
