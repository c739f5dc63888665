#include "gui/status_text.h"

#include <mutex>

#include "gui/gui_state.h"
#include "gui/main_window.h"

namespace {
std::string g_StatusMessage;
}  // namespace

void SetStatusText(const std::string& text) {
  {
    std::lock_guard<TCriticalSection> guard(g_StatusLock);
    g_StatusMessage = text;
  }
  InvalidateMainWindow(false);
}

std::string GetStatusText() {
  std::lock_guard<TCriticalSection> guard(g_StatusLock);
  return g_StatusMessage;
}
