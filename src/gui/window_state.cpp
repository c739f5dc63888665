#include "gui/window_state.h"

#include <memory>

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

TWindowState& WindowState() {
  if (g_MainWindow) return g_MainWindow->State();
  return *StateWithoutWindow();
}

void ResetStateWithoutWindow() { StateWithoutWindow() = std::make_unique<TWindowState>(); }
